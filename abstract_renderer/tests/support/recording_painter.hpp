/*
 * Records each painter call as plain data in its own vector, in call order, so a test can count
 * draws and check positions, colours and images instead of pixels.
 */
#pragma once
// A painter that keeps what it was asked to draw.
#include "abstract_renderer/ui/painter.hpp"

#include <string>
#include <vector>

namespace rovanta_abstract_renderer::testing_support {

struct RecordingPainter final : ui::Painter {
  struct Shape {
    std::vector<draw_2d::Vertex> vertices;
    color::Color<float> color;
    rastel::draw::DrawMode::Kind mode;
  };
  struct Text {
    std::string text;
    geom::Vec2<float> position;
    float align, size;
    color::Color<float> color;
  };
  struct Image {
    ui::Image image;
    geom::Rect<float> rect;
    color::Color<float> color;
  };

  void shape(std::span<const draw_2d::Vertex> v, color::Color<float> c, rastel::draw::DrawMode m) override {
    // The vertices are copied out of the non-owning span so the record outlives the call; only the
    // draw mode's kind is kept.
    shapes.push_back({{v.begin(), v.end()}, c, m.kind});
  }
  void rect(geom::Rect<float> r, color::Color<float> c) override { rects.push_back({r, c}); }
  void image(ui::Image i, geom::Rect<float> r, color::Color<float> c) override { images.push_back({i, r, c}); }
  void text(std::string_view t, geom::Vec2<float> p, float a, float s, color::Color<float> c) override {
    // The text is copied into a std::string for the same reason.
    texts.push_back({std::string(t), p, a, s, c});
  }

  std::vector<Shape> shapes;
  std::vector<std::pair<geom::Rect<float>, color::Color<float>>> rects;
  std::vector<Image> images;
  std::vector<Text> texts;
};

}  // namespace rovanta_abstract_renderer::testing_support
