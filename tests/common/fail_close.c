// Preloaded into a program by the output hazard table: a file opened for
// writing under the folder FAIL_CLOSE_UNDER is really closed, and then the
// close reports EIO, as NFS or a full quota may report a lost write only at
// close. fclose is wrapped too: glibc's fclose closes without going through
// close(), and a writer on stdio must meet the same failure.
// Under the folder FAIL_FSYNC_UNDER, fsync and fdatasync of such a file
// report EIO instead, as a disk that lost the write does.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*CloseFunction)(int);
typedef int (*FcloseFunction)(FILE*);

// Whether `fd` is a regular file open for writing whose name (possibly
// "... (deleted)" or an unnamed "#123 (deleted)") lies under the folder
// that the environment variable `variable` names.
static int writtenUnder(int fd, const char* variable)
{
    const char* folder = getenv(variable);
    if (folder == NULL || folder[0] == '\0' || fd < 0)
        return 0;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return 0;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char name[4096];
    const ssize_t length = readlink(link, name, sizeof name - 1);
    if (length < 0)
        return 0;
    name[length] = '\0';
    size_t folderLength = strlen(folder);
    while (folderLength > 1 && folder[folderLength - 1] == '/')
        --folderLength;
    return strncmp(name, folder, folderLength) == 0 && name[folderLength] == '/';
}

static int closeFails(int fd)
{
    return writtenUnder(fd, "FAIL_CLOSE_UNDER");
}

static int syncFails(int fd)
{
    if (!writtenUnder(fd, "FAIL_FSYNC_UNDER"))
        return 0;
    errno = EIO;
    return 1;
}

int fsync(int fd)
{
    static CloseFunction realFsync;
    if (realFsync == NULL)
        realFsync = (CloseFunction)dlsym(RTLD_NEXT, "fsync");
    return syncFails(fd) ? -1 : realFsync(fd);
}

int fdatasync(int fd)
{
    static CloseFunction realFdatasync;
    if (realFdatasync == NULL)
        realFdatasync = (CloseFunction)dlsym(RTLD_NEXT, "fdatasync");
    return syncFails(fd) ? -1 : realFdatasync(fd);
}

int close(int fd)
{
    static CloseFunction realClose;
    if (realClose == NULL)
        realClose = (CloseFunction)dlsym(RTLD_NEXT, "close");
    const int fails = closeFails(fd);
    const int result = realClose(fd);
    if (!fails)
        return result;
    errno = EIO;
    return -1;
}

int fclose(FILE* stream)
{
    static FcloseFunction realFclose;
    if (realFclose == NULL)
        realFclose = (FcloseFunction)dlsym(RTLD_NEXT, "fclose");
    const int fails = stream != NULL && closeFails(fileno(stream));
    const int result = realFclose(stream);
    if (!fails)
        return result;
    errno = EIO;
    return EOF;
}
