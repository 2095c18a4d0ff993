// tinygltf, compiled once for the web build (the desktop links Debian's libtinygltf, built the
// same way: its image callbacks over stb_image, which libs/StbImage.c compiles).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
