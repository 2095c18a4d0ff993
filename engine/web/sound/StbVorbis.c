/* stb_vorbis's implementation, compiled once for the web's sound-file reader (SndFile.cpp). */
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
