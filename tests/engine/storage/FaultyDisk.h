/*
 * Puts a layer between SQLite and its default file system. Constructing the object registers the
 * layer, and connections opened afterwards without naming a file system go through Open, which
 * sets a wrapper in front of the real handle and points its methods back here. Write, Truncate and
 * Delete share one budget of free bytes, Sync can be told to fail, and the other file calls pass
 * straight through. A test changes the public fields between operations and reads the counters.
 * The object has to outlive the connections opened through it, as their files point back to it.
 */
#pragma once
// A disk that fills up or fails its syncs, for the settings store: a SQLite file system that wraps
// the real one and becomes the default while it lives. Space is counted as a real disk counts it:
// a write that makes a file longer takes free space, truncating or deleting a file gives it back,
// and writing over bytes already there needs none.

#include <sys/stat.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace storetest {

class FaultyDisk {
public:
    FaultyDisk() {
        // Looked up before registering, while the default is still the real file system.
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "faulty-disk";
        // SQLite allocates this many bytes for each open file: room for the wrapper and, right
        // behind it, the real file system's own handle.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        // Open and delete are replaced; the other entries stay as copied from the real file
        // system.
        _vfs.xOpen = &FaultyDisk::Open;
        _vfs.xDelete = &FaultyDisk::Delete;
        EXPECT_EQ(sqlite3_vfs_register(&_vfs, 1), SQLITE_OK);
    }
    ~FaultyDisk() { sqlite3_vfs_unregister(&_vfs); }
    // SQLite keeps the address of _vfs and pAppData keeps this, so the object must stay where it
    // was built.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Bytes the files may still grow by; negative for no limit.
    long freeBytes = -1;
    bool failSyncs = false;
    int fullWrites = 0; // writes refused for want of space
    int failedSyncs = 0;

private:
    struct File {
        // Has to be the first member: SQLite hands back a pointer to it, which Of casts to the
        // whole File.
        sqlite3_file base;
        FaultyDisk* disk;
        sqlite3_io_methods methods;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file)->real(); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        File* wrapped = Of(file);
        wrapped->disk = disk;
        // SQLite calls xClose even after a failed open if this is set, so it stays null until the
        // real open has given a method table.
        wrapped->base.pMethods = nullptr;
        const int result = disk->_real->xOpen(disk->_real, name, wrapped->real(), flags, outFlags);
        // Each file has its own table: the real one differs between files (a log has no locks).
        if (const sqlite3_io_methods* real = wrapped->real()->pMethods; real != nullptr) {
            sqlite3_io_methods& methods = wrapped->methods;
            // The copy keeps entries the real table lacks at null. Each entry SQLite may call must
            // then be replaced, because a copied function would take the wrapper for its own
            // handle.
            methods = *real;
            methods.xClose = &FaultyDisk::Close;
            methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), b, n, at);
            };
            methods.xWrite = &FaultyDisk::Write;
            methods.xTruncate = &FaultyDisk::Truncate;
            methods.xSync = &FaultyDisk::Sync;
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            // The shared memory calls exist from version 2 on, and a file without them keeps the
            // null entries of the copy.
            if (real->iVersion >= 2 && real->xShmMap != nullptr) {
                methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
                };
                methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
                };
                methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
                methods.xShmUnmap = [](sqlite3_file* f, int remove) {
                    return Real(f)->pMethods->xShmUnmap(Real(f), remove);
                };
            }
            // No memory-mapped reads: every read goes through xRead.
            methods.iVersion = real->iVersion < 2 ? real->iVersion : 2;
            wrapped->base.pMethods = &methods;
        }
        return result;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        struct stat info {};
        // The size must be read before the file is gone; with no limit set there is nothing to
        // credit.
        if (disk->freeBytes >= 0 && stat(name, &info) == 0) {
            disk->freeBytes += static_cast<long>(info.st_size);
        }
        return disk->_real->xDelete(disk->_real, name, syncDir);
    }

    static int Close(sqlite3_file* file) { return Real(file)->pMethods->xClose(Real(file)); }

    static int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 at) {
        FaultyDisk* disk = Of(file)->disk;
        sqlite3_int64 length = 0;
        Real(file)->pMethods->xFileSize(Real(file), &length);
        // Writing 4096 bytes at 8192 into a file of 10000 bytes grows it by 12288 - 10000 = 2288.
        // A write that ends within the file gives zero or less and costs nothing.
        const sqlite3_int64 growth = at + size - length;
        if (disk->freeBytes >= 0 && growth > 0) {
            // The write is refused whole: no byte reaches the real file and the budget stays as it
            // was.
            if (growth > disk->freeBytes) {
                ++disk->fullWrites;
                return SQLITE_FULL;
            }
            disk->freeBytes -= static_cast<long>(growth);
        }
        return Real(file)->pMethods->xWrite(Real(file), data, size, at);
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        FaultyDisk* disk = Of(file)->disk;
        sqlite3_int64 length = 0;
        Real(file)->pMethods->xFileSize(Real(file), &length);
        // Cutting 10000 bytes down to 4000 gives back 6000. The old length is read first, as it is
        // lost after the real call.
        if (disk->freeBytes >= 0 && size < length) {
            disk->freeBytes += static_cast<long>(length - size);
        }
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }

    static int Sync(sqlite3_file* file, int flags) {
        FaultyDisk* disk = Of(file)->disk;
        if (disk->failSyncs) {
            ++disk->failedSyncs;
            return SQLITE_IOERR_FSYNC;
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
};

} // namespace storetest
