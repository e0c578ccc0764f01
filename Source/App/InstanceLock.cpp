/*
 * Holds an flock on a file in the data folder for as long as the object lives; the constructor
 * tries once without waiting, and the destructor closes the descriptor, which releases the lock.
 */
#include "App/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock (const juce::File& dataFolder)
{
    dataFolder.createDirectory();
    const auto file = dataFolder.getChildFile ("instance.lock");

    // Close-on-exec, so the plugin children and the restart helper never hold it.
    descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;

    if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // Read before close, which may overwrite errno.
        elsewhere = errno == EWOULDBLOCK;
        ::close (descriptor);
        // Keeps the destructor from closing this number again.
        descriptor = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (descriptor >= 0)
        ::close (descriptor);
}
