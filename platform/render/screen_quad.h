#pragma once
// The vertex shader of a draw over the whole framebuffer: two triangles from the vertex id
// alone (no buffer to keep), with vUv running 0..1 across it. Draw 6 vertices from any VAO.
namespace sky::render {

inline constexpr const char* kScreenQuadVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
  vUv = corners[gl_VertexID];
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Linear filtering, clamped at the edges: for the bound 2D texture that is stretched over it.
void setStretchFiltering();

// The quad drawn with `texture` on unit 0, from `vao`, by the program in use.
void drawStretched(unsigned vao, unsigned texture);

}  // namespace sky::render
