// The renderer's GL header for the browser: WebGL 2 is OpenGL ES 3.0, whose functions are linked
// directly (no loader). The renderer's questions to its loader are answered for ES 3.0: no base
// instances, so it takes its other path and this entry point is never reached.
#pragma once

#include <GLES3/gl3.h>

#define LANERUSH_GL_ES 1

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_has_gl_extension(const char*) { return false; }
inline void glDrawElementsInstancedBaseInstance(GLenum, GLsizei, GLenum, const void*, GLsizei,
                                                GLuint) {}
