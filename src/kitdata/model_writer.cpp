#include "kitdata/model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kitdata/archive_format.h"
#include "kitdata/archive_writer.h"

namespace kitdata {
namespace {

class Image {
 public:
  std::vector<std::uint8_t> bytes;
  std::uint32_t alloc(std::uint32_t n) {
    const std::uint32_t at = std::uint32_t(bytes.size());
    bytes.resize(bytes.size() + ((n + 3) & ~3u), 0);
    return at;
  }
  void i32(std::uint32_t at, std::int32_t v) { StoreU32(&bytes[at], std::uint32_t(v)); }
  void u16(std::uint32_t at, std::uint16_t v) { StoreU16(&bytes[at], v); }
  void f32(std::uint32_t at, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    StoreU32(&bytes[at], u);
  }
  void append(const void* p, size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  void appendU16(std::uint16_t v) {
    std::uint8_t b[2];
    StoreU16(b, v);
    append(b, 2);
  }
  void appendF32(float v) {
    std::uint8_t b[4];
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    StoreU32(b, u);
    append(b, 4);
  }
  void align() { bytes.resize((bytes.size() + 3) & ~size_t(3), 0); }
};

}  // namespace

std::vector<std::uint8_t> WriteModelFile(const ModelSpec& s) {
  Image img;
  img.alloc(256);
  std::memcpy(img.bytes.data(), "MV11", 4);
  img.bytes[249] = s.utf8Names ? 1 : 0;

  // String table; offsets of names count from its start.
  std::vector<std::uint8_t> strings(1, 0);  // offset 0: the empty name
  auto addString = [&](const std::string& text) {
    const std::int32_t at = std::int32_t(strings.size());
    strings.insert(strings.end(), text.begin(), text.end());
    strings.push_back(0);
    return at;
  };
  const std::int32_t frameName = addString(s.frameName);
  const std::int32_t materialName = addString("material");
  const std::int32_t textureName = s.texture.empty() ? 0 : addString("texture");
  const std::int32_t textureFile = s.texture.empty() ? 0 : addString(s.texture);
  const std::uint32_t stringsAt = img.alloc(std::uint32_t(strings.size()));
  std::memcpy(&img.bytes[stringsAt], strings.data(), strings.size());
  img.i32(172, std::int32_t(strings.size()));
  img.i32(176, std::int32_t(stringsAt));

  const bool hasTexture = !s.texture.empty();
  const std::uint32_t frame = img.alloc(256);
  const std::uint32_t texture = hasTexture ? img.alloc(64) : 0;
  const std::uint32_t material = img.alloc(720);
  const std::uint32_t mesh = img.alloc(80);
  const std::uint32_t list = img.alloc(32);

  // Frame vertex data: positions, weights, normals.
  const std::uint32_t count = std::uint32_t(s.vertices.size());
  const std::uint32_t frameData = std::uint32_t(img.bytes.size());
  std::uint16_t vf = std::uint16_t(s.normalCode & 3);
  if (s.quantisePositions) {
    vf |= 4;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = hi[k] = count ? s.vertices[0].position[k] : 0.0f;
      for (const ModelSpecVertex& v : s.vertices) {
        lo[k] = std::min(lo[k], v.position[k]);
        hi[k] = std::max(hi[k], v.position[k]);
      }
    }
    for (int k = 0; k < 3; ++k) {
      img.appendF32(lo[k]);
      img.appendF32(hi[k] - lo[k]);
    }
    for (const ModelSpecVertex& v : s.vertices)
      for (int k = 0; k < 3; ++k) {
        const float range = hi[k] - lo[k];
        img.appendU16(range > 0 ? std::uint16_t(std::lround((v.position[k] - lo[k]) / range * 60000.0f)) : 0);
      }
  } else {
    for (const ModelSpecVertex& v : s.vertices)
      for (float p : v.position) img.appendF32(p);
  }
  if (s.weights.empty()) {
    vf |= 8;
  } else {
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto& w = i < s.weights.size() ? s.weights[i] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{};
      for (const auto& [bone, weight] : w) {
        img.append(&bone, 1);
        img.append(&weight, 1);
      }
      if (w.size() < s.maxBones) {
        const std::uint8_t end = 0xFF;
        img.append(&end, 1);
      }
    }
  }
  for (const ModelSpecVertex& v : s.vertices)
    for (float n : v.normal) {
      if (s.normalCode == 1) {
        const std::int8_t b = std::int8_t(std::lround(n * 127.0f));
        img.append(&b, 1);
      } else if (s.normalCode == 2) {
        img.appendU16(std::uint16_t(std::int16_t(std::lround(n * 32767.0f))));
      } else if (s.normalCode == 3) {
        img.appendF32(n);
      }
    }
  img.align();

  // Mesh vertex data: position indices, normal indices (u16), the two values per vertex, one UV set.
  const std::uint32_t meshData = std::uint32_t(img.bytes.size());
  for (std::uint32_t i = 0; i < count; ++i) img.appendU16(std::uint16_t(i));
  for (std::uint32_t i = 0; i < count; ++i) img.appendU16(std::uint16_t(i));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t colours[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    img.append(colours, 8);
  }
  for (const ModelSpecVertex& v : s.vertices)
    for (float uv : v.uv) {
      if (s.uvAsU16) img.appendU16(std::uint16_t(std::lround(std::clamp(uv, 0.0f, 1.0f) * 65535.0f)));
      else img.appendF32(uv);
    }
  img.align();

  // Triangle list data (type 0): vertex indices then triangle indices, both u16.
  const std::uint32_t listData = std::uint32_t(img.bytes.size());
  for (std::uint32_t i = 0; i < count; ++i) img.appendU16(std::uint16_t(i));
  for (std::uint16_t t : s.triangles) img.appendU16(t);
  img.align();

  // Header.
  img.i32(32, 1);
  img.i32(36, std::int32_t(frame));
  img.i32(40, 1);
  img.i32(44, std::int32_t(frame));
  img.i32(48, std::int32_t(frame));
  img.i32(60, 1);
  img.i32(64, std::int32_t(material));
  img.i32(68, hasTexture ? 1 : 0);
  img.i32(72, std::int32_t(texture));
  img.i32(76, 1);
  img.i32(80, std::int32_t(mesh));
  img.i32(108, 1);
  img.i32(112, std::int32_t(list));
  img.i32(124, std::int32_t(count));

  // Frame record.
  img.i32(frame + 8, frameName);
  img.i32(frame + 12, 0);
  for (int k = 0; k < 3; ++k) {
    img.f32(frame + 76 + 4 * k, s.translation[k]);
    img.f32(frame + 88 + 4 * k, s.scale[k]);
    img.f32(frame + 100 + 4 * k, s.rotation[k]);
  }
  img.u16(frame + 176, vf);
  img.u16(frame + 178, s.maxBones);
  img.i32(frame + 188, std::int32_t(count));
  img.i32(frame + 192, s.normalCode ? std::int32_t(count) : 0);
  img.i32(frame + 196, std::int32_t(frameData));

  if (hasTexture) {
    img.i32(texture + 8, textureName);
    img.i32(texture + 16, textureFile);
    img.i32(texture + 12, 0);
  }

  img.i32(material + 8, materialName);
  img.i32(material + 12, 0);
  for (int k = 0; k < 4; ++k) {
    img.f32(material + 16 + 4 * k, s.diffuse[k]);
    img.f32(material + 32 + 4 * k, k == 3 ? 1.0f : 0.2f);  // ambient
  }
  img.i32(material + 88, hasTexture ? 1 : 0);
  img.i32(material + 92, 0);
  img.i32(material + 692, 255);

  img.i32(mesh + 8, 0);
  img.i32(mesh + 12, std::int32_t(frame));
  img.i32(mesh + 16, std::int32_t(material));
  img.i32(mesh + 52, std::int32_t(list));
  img.bytes[mesh + 58] = 1;
  img.bytes[mesh + 59] = 2;
  img.i32(mesh + 60, 2 | (2 << 2) | (s.uvAsU16 ? 16 : 0));
  img.i32(mesh + 64, std::int32_t(count));
  img.i32(mesh + 72, std::int32_t(meshData));

  img.i32(list + 8, 0);
  img.i32(list + 12, std::int32_t(mesh));
  img.u16(list + 16, 0);
  img.u16(list + 18, 1 | (1 << 2));
  img.u16(list + 20, std::uint16_t(count));
  img.u16(list + 22, std::uint16_t(s.triangles.size()));
  img.i32(list + 24, std::int32_t(listData));

  // The file: the magic, then the body (the image after its first 4 bytes) as one LZ stream.
  std::vector<std::uint8_t> lz = EncodeArchiveLz(img.bytes.data() + 4, img.bytes.size() - 4);
  std::vector<std::uint8_t> file(4 + lz.size());
  std::memcpy(file.data(), "MV11", 4);
  std::copy(lz.begin(), lz.end(), file.begin() + 4);
  return file;
}

ModelSpec CubeModel(float h) {
  ModelSpec s;
  s.frameName = "cube";
  // Six faces, four corners each, with the face's normal.
  static constexpr float kFaces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : kFaces) {
    // Two axes spanning the face.
    float u[3] = {n[1] != 0 || n[2] != 0 ? 1.0f : 0.0f, 0, 0};
    if (u[0] == 0) u[1] = 1;
    float v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    const std::uint16_t base = std::uint16_t(s.vertices.size());
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : kCorners) {
      ModelSpecVertex vx;
      for (int k = 0; k < 3; ++k) {
        vx.position[k] = (n[k] + c[0] * u[k] + c[1] * v[k]) * h;
        vx.normal[k] = n[k];
      }
      vx.uv[0] = (c[0] + 1) / 2;
      vx.uv[1] = (c[1] + 1) / 2;
      s.vertices.push_back(vx);
    }
    for (std::uint16_t t : {0, 1, 2, 0, 2, 3}) s.triangles.push_back(std::uint16_t(base + t));
  }
  return s;
}

ModelSpec TexturedQuadModel(const std::string& texture, float h) {
  ModelSpec s;
  s.frameName = "quad";
  s.texture = texture;
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& c : kCorners) {
    ModelSpecVertex v;
    v.position[0] = c[0] * h;
    v.position[1] = c[1] * h;
    v.normal[2] = -1;
    v.uv[0] = (c[0] + 1) / 2;
    v.uv[1] = (1 - c[1]) / 2;
    s.vertices.push_back(v);
  }
  s.triangles = {0, 1, 2, 0, 2, 3};
  return s;
}

}  // namespace kitdata
