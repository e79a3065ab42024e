// OpenGL entry points, fetched from the context once it exists (no loader library).
#pragma once

#include <GL/glcorearb.h>

// One list of type and name pairs is expanded twice: here into function pointer members, and in
// load() into one lookup per member, so a new entry point needs only a new row. The member name
// without its gl prefix is also the lookup key, "gl" plus the name. Until load() has run with a
// context current, the pointers are null and must not be called.
struct GlFunctions {
#define VELMORA_GL_FUNCTIONS(X)                                \
    X(PFNGLGETSTRINGPROC, GetString)                           \
    X(PFNGLGETERRORPROC, GetError)                             \
    X(PFNGLVIEWPORTPROC, Viewport)                             \
    X(PFNGLCLEARCOLORPROC, ClearColor)                         \
    X(PFNGLCLEARPROC, Clear)                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                       \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                       \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                   \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)               \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)         \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                       \
    X(PFNGLFINISHPROC, Finish)
// X(PFNGLCLEARPROC, Clear) becomes "PFNGLCLEARPROC Clear = nullptr;", which load() later fills
// from "glClear".
#define VELMORA_GL_DECLARE(type, name) type name = nullptr;
    // The list macro stays defined past this struct because load() expands it again.
    VELMORA_GL_FUNCTIONS(VELMORA_GL_DECLARE)
#undef VELMORA_GL_DECLARE

    // Fetches every entry point from the current context; false when one is missing.
    bool load();
};
