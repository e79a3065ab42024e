#include "kit/handles.h"

#include <unordered_map>

namespace kit {
namespace {

constexpr int kKindShift = 24;
constexpr std::int32_t kSerialMask = (1 << kKindShift) - 1;

struct Entry {
    KitKind kind = KitKind::None;
    std::string label;
    KitImageInfo image;
};

struct Table {
    std::unordered_map<KitHandle, Entry> live;
    // One serial counter for every kind: a handle value is never handed out twice in a run.
    std::int32_t nextSerial = 1;
};

Table& table() {
    static Table t;
    return t;
}

const char* kindPrefix(KitKind k) {
    switch (k) {
        case KitKind::Image: return "img";
        case KitKind::Font: return "font";
        case KitKind::Sound: return "snd";
        case KitKind::Shader: return "shader";
        case KitKind::Model: return "model";
        default: return "?";
    }
}

}  // namespace

KitHandle newHandle(KitKind kind) {
    Table& t = table();
    if (t.nextSerial > kSerialMask) return -1;  // 16 million handles in one run: refuse rather than reuse
    KitHandle h = (static_cast<std::int32_t>(kind) << kKindShift) | t.nextSerial++;
    t.live[h].kind = kind;
    return h;
}

KitKind kindOf(KitHandle h) {
    if (h <= 0) return KitKind::None;
    const Table& t = table();
    auto it = t.live.find(h);
    return it == t.live.end() ? KitKind::None : it->second.kind;
}

bool isLive(KitHandle h, KitKind kind) { return kind != KitKind::None && kindOf(h) == kind; }

void forget(KitHandle h) { table().live.erase(h); }

void setHandleLabel(KitHandle h, const std::string& label) {
    auto& live = table().live;
    auto it = live.find(h);
    if (it != live.end()) it->second.label = label;
}

std::string describeHandle(KitHandle h) {
    if (h == 0 || h == -1) return std::to_string(h);
    const auto& live = table().live;
    auto it = live.find(h);
    if (it == live.end()) return "dead:" + std::to_string(h);
    const Entry& e = it->second;
    std::string s = kindPrefix(e.kind);
    s += ':';
    if (!e.label.empty()) return s + e.label;
    if (e.kind == KitKind::Image) {
        const KitImageInfo& im = e.image;
        if (im.blank && im.root == h) return s + "blank(" + std::to_string(im.width) + "x" + std::to_string(im.height) + ")";
        std::string base = im.path;
        if (im.root != h) {
            auto r = live.find(im.root);
            if (r != live.end() && !r->second.label.empty()) base = r->second.label;
            if (base.empty()) base = "blank";
            return s + base + "[" + std::to_string(im.rootX) + "," + std::to_string(im.rootY) + "," +
                   std::to_string(im.width) + "," + std::to_string(im.height) + "]";
        }
        return s + base;
    }
    return s + std::to_string(h & kSerialMask);
}

const KitImageInfo* findImage(KitHandle h) {
    if (h <= 0) return nullptr;
    const auto& live = table().live;
    auto it = live.find(h);
    if (it == live.end() || it->second.kind != KitKind::Image) return nullptr;
    return &it->second.image;
}

void setImage(KitHandle h, const KitImageInfo& info) {
    auto& live = table().live;
    auto it = live.find(h);
    if (it != live.end() && it->second.kind == KitKind::Image) it->second.image = info;
}

void clearHandles() { table().live.clear(); }

}  // namespace kit
