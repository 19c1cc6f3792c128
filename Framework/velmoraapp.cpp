// The program's classes are built into VelmoraApp; this file keeps the library non-empty
// until they arrive.
namespace velmora {
int applicationLibraryVersion() { return 1; }
}
