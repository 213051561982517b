// The floor of a command-line run: a QCoreApplication that is made and
// destroyed and does nothing else, built with the same flags as the
// command-line program. bench/run_vs_floor times the program against it, so
// that what a run costs beyond starting Qt at all shows as a ratio.

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
