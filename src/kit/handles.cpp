#include "kit/handles.h"

#include <array>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kit {

namespace front {
constinit const KitHandle* livePages[std::size_t{1} << (kKindShift - kPageBits)] = {};
}  // namespace front

namespace {

using front::kKindShift;
using front::kSerialMask;
// Serials index pages of entry pointers: a lookup is two array reads, no hashing. A page whose handles were
// all handed out and all released is freed, so a long run that creates and drops millions of laser strips
// keeps only the pages of the handles still alive. front::livePages mirrors the pages' handle arrays for the
// inline image check of kit/kit.h.
using front::kPageBits;
constexpr std::int32_t kPageSize = 1 << kPageBits;
constexpr std::size_t kPageCount = std::size_t{1} << (kKindShift - kPageBits);

struct Entry {
    KitHandle handle = 0;  // 0 while the slot is free
    KitKind kind = KitKind::None;
    std::string label;
    KitImageInfo image;
};

struct Page {
    std::array<KitHandle, kPageSize> handle{};  // the live handle of each serial, 0 when none: a liveness
                                                // test reads these and not the entries
    std::array<Entry*, kPageSize> slot{};       // null: no live handle with this serial
    std::array<std::int32_t, kPageSize> rootUsers{};  // images using the pixels of the root of each serial
    std::int32_t live = 0;
    std::int32_t rootsInUse = 0;  // serials whose rootUsers is above 0: they keep the page as live ones do
};

struct Table {
    std::vector<std::unique_ptr<Page>> pages = std::vector<std::unique_ptr<Page>>(kPageCount);
    std::vector<std::unique_ptr<Entry>> entries;  // entries never move, so pointers handed out stay valid
    std::vector<Entry*> freeEntries;
    // One serial counter for every kind: a handle value is never handed out twice in a run.
    std::int32_t nextSerial = 1;
};

// Made on first use (kit calls may come from other files' start-up code) and kept for the whole run.
Table* liveTable = nullptr;

Table& table() {
    if (!liveTable) liveTable = new Table;
    return *liveTable;
}

const char* kindPrefix(KitKind k) {
    switch (k) {
        case KitKind::Image:
            return "img";
        case KitKind::Font:
            return "font";
        case KitKind::Sound:
            return "snd";
        case KitKind::Shader:
            return "shader";
        case KitKind::Model:
            return "model";
        default:
            return "?";
    }
}

inline const Page* pageOf(KitHandle h) {
    if (h <= 0 || !liveTable) return nullptr;
    return liveTable->pages[static_cast<std::size_t>((h & kSerialMask) >> kPageBits)].get();
}

inline Entry* find(KitHandle h) {
    if (h <= 0 || !liveTable) return nullptr;
    Table& t = *liveTable;
    const std::int32_t serial = h & kSerialMask;
    const Page* page = t.pages[static_cast<std::size_t>(serial >> kPageBits)].get();
    if (!page) return nullptr;
    Entry* e = page->slot[static_cast<std::size_t>(serial & (kPageSize - 1))];
    return e && e->handle == h ? e : nullptr;  // same serial, another kind: not this handle
}

// Frees a page once every serial of it has come and gone and no root of it has images left.
void freeIfDone(Table& t, std::size_t pageIndex) {
    const Page& page = *t.pages[pageIndex];
    const bool pageDone = static_cast<std::int64_t>(pageIndex + 1) * kPageSize <= t.nextSerial;
    if (page.live == 0 && page.rootsInUse == 0 && pageDone) {
        t.pages[pageIndex].reset();
        front::livePages[pageIndex] = nullptr;
    }
}

// Forgets the entry of a live handle.
void drop(Table& t, Entry& e) {
    const std::int32_t serial = e.handle & kSerialMask;
    const std::size_t pageIndex = static_cast<std::size_t>(serial >> kPageBits);
    Page& page = *t.pages[pageIndex];
    page.slot[static_cast<std::size_t>(serial & (kPageSize - 1))] = nullptr;
    page.handle[static_cast<std::size_t>(serial & (kPageSize - 1))] = 0;
    e = Entry{};
    t.freeEntries.push_back(&e);
    --page.live;
    freeIfDone(t, pageIndex);
}

// The root-user count of a root's serial, or null when its page is gone (no count above 0 is in it).
std::int32_t* rootCount(KitHandle root, std::size_t& pageIndex) {
    if (root <= 0 || !liveTable) return nullptr;
    const std::int32_t serial = root & kSerialMask;
    pageIndex = static_cast<std::size_t>(serial >> kPageBits);
    Page* page = liveTable->pages[pageIndex].get();
    return page ? &page->rootUsers[static_cast<std::size_t>(serial & (kPageSize - 1))] : nullptr;
}

}  // namespace

KitHandle newHandle(KitKind kind) {
    Table& t = table();
    if (t.nextSerial > kSerialMask) return -1;  // 16 million handles in one run: refuse rather than reuse
    const std::int32_t serial = t.nextSerial++;
    const KitHandle h = (static_cast<std::int32_t>(kind) << kKindShift) | serial;
    std::unique_ptr<Page>& page = t.pages[static_cast<std::size_t>(serial >> kPageBits)];
    if (!page) {
        page = std::make_unique<Page>();
        front::livePages[static_cast<std::size_t>(serial >> kPageBits)] = page->handle.data();
    }
    Entry* e;
    if (!t.freeEntries.empty()) {
        e = t.freeEntries.back();
        t.freeEntries.pop_back();
    } else {
        e = t.entries.emplace_back(std::make_unique<Entry>()).get();
    }
    page->slot[static_cast<std::size_t>(serial & (kPageSize - 1))] = e;
    page->handle[static_cast<std::size_t>(serial & (kPageSize - 1))] = h;
    ++page->live;
    e->handle = h;
    e->kind = kind;
    return h;
}

KitKind kindOf(KitHandle h) {
    const Entry* e = find(h);
    return e ? e->kind : KitKind::None;
}

bool isLive(KitHandle h, KitKind kind) {
    // The kind is in the handle's own bits: a handle of another kind needs no lookup.
    if (kind == KitKind::None || (h >> kKindShift) != static_cast<std::int32_t>(kind)) return false;
    const Page* page = pageOf(h);
    return page && page->handle[static_cast<std::size_t>(h & (kPageSize - 1))] == h;
}

int addRootUser(KitHandle root) {
    std::size_t pageIndex = 0;
    std::int32_t* count = rootCount(root, pageIndex);
    if (!count) return 0;  // only a live handle is ever made a root, and its page is there
    if (*count == 0) ++liveTable->pages[pageIndex]->rootsInUse;
    return ++*count;
}

int dropRootUser(KitHandle root) {
    std::size_t pageIndex = 0;
    std::int32_t* count = rootCount(root, pageIndex);
    if (!count || *count == 0) return 0;
    if (--*count > 0) return *count;
    --liveTable->pages[pageIndex]->rootsInUse;
    freeIfDone(*liveTable, pageIndex);
    return 0;
}

void clearRootUsers(KitHandle root) {
    std::size_t pageIndex = 0;
    std::int32_t* count = rootCount(root, pageIndex);
    if (!count || *count == 0) return;
    *count = 0;
    --liveTable->pages[pageIndex]->rootsInUse;
    freeIfDone(*liveTable, pageIndex);
}

void forget(KitHandle h) {
    if (Entry* e = find(h)) drop(table(), *e);
}

void setHandleLabel(KitHandle h, const std::string& label) {
    if (Entry* e = find(h)) e->label = label;
}

std::string describeHandle(KitHandle h) {
    if (h == 0 || h == -1) return std::to_string(h);
    const Entry* found = find(h);
    if (!found) return "dead:" + std::to_string(h);
    const Entry& e = *found;
    std::string s = kindPrefix(e.kind);
    s += ':';
    if (!e.label.empty()) return s + e.label;
    if (e.kind == KitKind::Image) {
        const KitImageInfo& im = e.image;
        if (im.blank && im.root == h)
            return s + "blank(" + std::to_string(im.width) + "x" + std::to_string(im.height) + ")";
        std::string base = im.path ? *im.path : std::string();
        if (im.root != h) {
            const Entry* r = find(im.root);
            if (r && !r->label.empty()) base = r->label;
            if (base.empty()) base = "blank";
            return s + base + "[" + std::to_string(im.rootX) + "," + std::to_string(im.rootY) + "," +
                   std::to_string(im.width) + "," + std::to_string(im.height) + "]";
        }
        return s + base;
    }
    return s + std::to_string(h & kSerialMask);
}

const std::string* internPath(std::string_view path) {
    // Never emptied: handles drop their entries, not their paths, and the game's files are few.
    static std::unordered_set<std::string>* paths = new std::unordered_set<std::string>;
    return &*paths->emplace(path).first;
}

const KitImageInfo* findImage(KitHandle h) {
    const Entry* e = find(h);
    return e && e->kind == KitKind::Image ? &e->image : nullptr;
}

void setImage(KitHandle h, const KitImageInfo& info) {
    Entry* e = find(h);
    if (e && e->kind == KitKind::Image) e->image = info;
}

void setBackendImage(KitHandle h, const KitBackendImage& b) {
    Entry* e = find(h);
    if (e && e->kind == KitKind::Image) e->image.backend = b;
}

void clearHandles() {
    Table& t = table();
    for (auto& p : t.pages) p.reset();
    for (const KitHandle*& p : front::livePages) p = nullptr;
    t.entries.clear();
    t.freeEntries.clear();
}

}  // namespace kit
