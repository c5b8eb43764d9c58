// The two stb headers the engine uses, compiled here for PNG alone: the system's stb
// library holds every format, and a start that maps it pays for pages of code it never
// runs. The tools that want more link the system's library themselves.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
