// Record types of the asset manifest tables (frame/asset_tables.h).
#pragma once

struct FontEntry {
    const char* key;
    const char* face;
    int size;
    int thickness;
    int fontType;  // 19 anti-aliased with edge, 18 without
    int charSet;   // 0 ANSI, -1 default
    int edgeSize;  // -1 default
    bool italic;
};

struct ImageEntry {
    const char* key;
    const char* path;
};

// A sheet of one cell per colour: key = stem + colour suffix; cell i at x = i * w (row) or y = i * h
// (column).
struct ColourSheet {
    const char* stem;
    const char* sheet;
    int w;
    int h;
    bool column;
    const char* suffixes;  // space-separated, in sheet order
};

struct CellEntry {
    const char* key;
    const char* sheet;
    int x;
    int y;
    int w;
    int h;
};

struct SoundEntry {
    const char* key;
    const char* path;
};
