#pragma once
// Everything of the GL wrapper in one include.
#include "rastel/context.hpp"
#include "rastel/draw/draw.hpp"
#include "rastel/draw/parameters.hpp"
#include "rastel/framebuffer/framebuffer.hpp"
#include "rastel/framebuffer/renderbuffer.hpp"
#include "rastel/program.hpp"
#include "rastel/texture/texture2d.hpp"
#include "rastel/uniform.hpp"
#include "rastel/vertex/attribute.hpp"
#include "rastel/vertex/buffer.hpp"
#include "rastel/vertex/index_buffer.hpp"
#include "rastel/vertex/source.hpp"
