// The pictures themselves are the resource object of this library (see CMakeLists.txt); this file gives
// the static library its one ordinary object.
namespace quorvex_images {
int resourceLibraryAnchor = 0;
}
