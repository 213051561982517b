// A child program for the backend's lock-file tests: takes the lock file
// named on its command line the way the backend does, says "locked" on its
// output, and holds the lock until its input closes or it is killed. Built
// for the tests only.

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kv_lock_holder <lock file>\n");
        return 2;
    }
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(5000)) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    int c;
    while ((c = std::getchar()) != EOF) { }
    return 0;
}
