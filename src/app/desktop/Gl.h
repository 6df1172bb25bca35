#pragma once
// OpenGL 3.3 core entry points. The renderer keeps to the part that GLES 3.0 also has, so a phone build can
// reuse it with only this header swapped.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
