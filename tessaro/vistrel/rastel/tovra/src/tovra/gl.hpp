#pragma once
// GL types, enum values and the list of every entry point the engine calls.
// The headers are used for their typedefs and constants only: the entry points
// themselves are looked up by name at run time (see functions.hpp), so nothing
// here links against the system's GL library.
#include <GL/gl.h>
#include <GL/glext.h>

// X(return type, entry point name, parameter list) for every GL function of the table.
#define TOVRA_GL_FUNCTIONS(X)                                                                       \
  /* buffers */                                                                                     \
  X(void, glGenBuffers, (GLsizei n, GLuint * buffers))                                              \
  X(void, glBindBuffer, (GLenum target, GLuint buffer))                                             \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers))                                      \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))           \
  X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))     \
  /* drawing */                                                                                     \
  X(void, glClear, (GLbitfield mask))                                                               \
  X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count))                                  \
  X(void, glDrawArraysInstanced, (GLenum mode, GLint first, GLsizei count, GLsizei instances))      \
  X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))            \
  X(void, glDrawElementsInstanced,                                                                  \
    (GLenum mode, GLsizei count, GLenum type, const void* offset, GLsizei instances))               \
  /* framebuffers */                                                                                \
  X(void, glGenFramebuffers, (GLsizei n, GLuint * framebuffers))                                    \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer))                                   \
  X(GLenum, glCheckFramebufferStatus, (GLenum target))                                              \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint* framebuffers))                            \
  X(void, glFramebufferRenderbuffer,                                                                \
    (GLenum target, GLenum attachment, GLenum renderbuffer_target, GLuint renderbuffer))            \
  X(void, glFramebufferTexture2D,                                                                   \
    (GLenum target, GLenum attachment, GLenum texture_target, GLuint texture, GLint level))         \
  X(void, glReadPixels,                                                                             \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels))    \
  /* programs and shaders */                                                                        \
  X(GLuint, glCreateProgram, ())                                                                    \
  X(GLuint, glCreateShader, (GLenum type))                                                          \
  X(void, glAttachShader, (GLuint program, GLuint shader))                                          \
  X(void, glDetachShader, (GLuint program, GLuint shader))                                          \
  X(void, glShaderSource,                                                                           \
    (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length))               \
  X(void, glCompileShader, (GLuint shader))                                                         \
  X(void, glLinkProgram, (GLuint program))                                                          \
  X(void, glUseProgram, (GLuint program))                                                           \
  X(void, glDeleteProgram, (GLuint program))                                                        \
  X(void, glDeleteShader, (GLuint shader))                                                          \
  X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint * params))                             \
  X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint * params))                           \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))        \
  X(void, glGetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))      \
  /* renderbuffers */                                                                               \
  X(void, glGenRenderbuffers, (GLsizei n, GLuint * renderbuffers))                                  \
  X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer))                                 \
  X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers))                          \
  X(void, glRenderbufferStorage, (GLenum target, GLenum format, GLsizei width, GLsizei height))     \
  /* state */                                                                                       \
  X(void, glEnable, (GLenum capability))                                                            \
  X(void, glDisable, (GLenum capability))                                                           \
  X(void, glBlendFunc, (GLenum source, GLenum destination))                                         \
  X(void, glClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                               \
  X(void, glClearDepth, (GLdouble depth))                                                           \
  X(void, glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                        \
  X(void, glCullFace, (GLenum face))                                                                \
  X(void, glDepthFunc, (GLenum func))                                                               \
  X(void, glDepthMask, (GLboolean flag))                                                            \
  X(void, glLineWidth, (GLfloat width))                                                             \
  X(GLenum, glGetError, ())                                                                         \
  X(const GLubyte*, glGetString, (GLenum name))                                                     \
  X(void, glGetFloatv, (GLenum pname, GLfloat * data))                                              \
  /* textures */                                                                                    \
  X(void, glGenTextures, (GLsizei n, GLuint * textures))                                            \
  X(void, glDeleteTextures, (GLsizei n, const GLuint* textures))                                    \
  X(void, glActiveTexture, (GLenum unit))                                                           \
  X(void, glBindTexture, (GLenum target, GLuint texture))                                           \
  X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param))                              \
  X(void, glGenerateMipmap, (GLenum target))                                                        \
  X(void, glTexImage2D,                                                                             \
    (GLenum target, GLint level, GLint internal_format, GLsizei width, GLsizei height,              \
     GLint border, GLenum format, GLenum type, const void* pixels))                                 \
  X(void, glTexSubImage2D,                                                                          \
    (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,    \
     GLenum type, const void* pixels))                                                              \
  /* uniforms and attributes */                                                                     \
  X(void, glGetActiveAttrib,                                                                        \
    (GLuint program, GLuint index, GLsizei size, GLsizei * length, GLint * array_size,              \
     GLenum * type, GLchar * name))                                                                 \
  X(void, glGetActiveUniform,                                                                       \
    (GLuint program, GLuint index, GLsizei size, GLsizei * length, GLint * array_size,              \
     GLenum * type, GLchar * name))                                                                 \
  X(GLint, glGetAttribLocation, (GLuint program, const GLchar* name))                               \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name))                              \
  X(void, glEnableVertexAttribArray, (GLuint index))                                                \
  X(void, glDisableVertexAttribArray, (GLuint index))                                               \
  X(void, glVertexAttribPointer,                                                                    \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,                   \
     const void* pointer))                                                                          \
  X(void, glVertexAttribDivisor, (GLuint index, GLuint divisor))                                    \
  X(void, glUniform1i, (GLint location, GLint v0))                                                  \
  X(void, glUniform2i, (GLint location, GLint v0, GLint v1))                                        \
  X(void, glUniform3i, (GLint location, GLint v0, GLint v1, GLint v2))                              \
  X(void, glUniform4i, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3))                    \
  X(void, glUniform1f, (GLint location, GLfloat v0))                                                \
  X(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1))                                    \
  X(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                        \
  X(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))            \
  X(void, glUniformMatrix4fv,                                                                       \
    (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))                     \
  /* vertex arrays */                                                                               \
  X(void, glGenVertexArrays, (GLsizei n, GLuint * arrays))                                          \
  X(void, glBindVertexArray, (GLuint array))                                                        \
  X(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                  \
  /* view */                                                                                        \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))
