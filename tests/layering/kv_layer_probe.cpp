// Compiled against one library with a header named by the build: a header
// of a library it does not link must not be found.
#include KV_PROBE_HEADER

int main()
{
    return 0;
}
