/* stb_image and stb_image_write, compiled once for the web build (the desktop links Debian's libstb). */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
