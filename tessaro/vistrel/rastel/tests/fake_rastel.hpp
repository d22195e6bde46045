#pragma once
// A rastel context over the recording fake, with the start-up calls cleared.
#include "rastel/context.hpp"
#include "tovra_fake/fake_gl.hpp"

#include <string>
#include <vector>

namespace rastel_test {

using tovra_fake::call;

struct FakeRastel {
  tovra_fake::FakeGl gl;
  rastel::SharedContext context = rastel::context::Context::create(gl.context());

  FakeRastel() { gl.clear_calls(); }
};

}  // namespace rastel_test
