// Decoding throughput of the archive's LZ and Huffman coders beside zlib's inflate on the same data, and
// reading a whole archive of files through the reader.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "frame/asset_manifest.h"
#include "frame/game_manager.h"
#include "frame/input_manager.h"
#include "frame/menu_state.h"
#include "frame/picture_manager.h"
#include "frame/sound_manager.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kitdata/archive_format.h"
#include "kitdata/archive_reader.h"
#include "kitdata/archive_writer.h"
#include "kitdata/file_layer.h"
#include "play/program_globals.h"

namespace {

// About 4 MiB shaped like game data: picture rows with runs and gradients, text, and some noise.
const std::vector<uint8_t>& Sample() {
    // The lambda runs once, on the first call, and the static keeps its result, so the benchmarks
    // that call this share one buffer and pay for building it outside their timed loops. The
    // generator has a fixed seed, so the same bytes come out in each run.
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d;
        std::mt19937 rng(1);
        // The size is tested only between blocks, so the last block can carry the data past 4 MiB.
        // Callers must take the length from size(), not from the constant.
        while (d.size() < (4u << 20)) {
            switch (rng() % 3) {
                case 0:
                    // x / 16 climbs one step every 16 bytes and reaches 255 at the row's end; the
                    // XOR disturbs just its low two bits. At x = 100 the base is 6, so the byte is
                    // one of 4, 5, 6 or 7.
                    for (int x = 0; x < 4096; ++x) d.push_back(uint8_t((x / 16) ^ (rng() % 4)));
                    break;
                case 1: {
                    static const char text[] = "EnemyShot,NORMAL,120,0.5,BULLET_R,幽霊,";
                    // The - 1 leaves out the literal's terminating zero, so the copies join into
                    // unbroken text.
                    for (int i = 0; i < 100; ++i) d.insert(d.end(), text, text + sizeof text - 1);
                    break;
                }
                default:
                    for (int i = 0; i < 1024; ++i) d.push_back(uint8_t(rng()));
            }
        }
        return d;
    }();
    return data;
}

// Packing happens before the loop, so the timing covers decoding alone. The output buffer has the
// exact original size, which the decoder is given as its room.
void BM_LzDecode(benchmark::State& state) {
    const std::vector<uint8_t>& in = Sample();
    const std::vector<uint8_t> lz = kitdata::EncodeArchiveLz(in.data(), in.size());
    std::vector<uint8_t> out(in.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(kitdata::DecodeArchiveLz(lz.data(), lz.size(), out.data(), out.size()));
    // Throughput is counted in unpacked bytes, here and in the other coder benchmarks, so their
    // rates compare directly however small each packed form is.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    // Packed size over original size: 0.25 would mean a quarter of the input, and a value above 1
    // that the coder made it larger.
    state.counters["ratio"] = double(lz.size()) / double(in.size());
}
BENCHMARK(BM_LzDecode)->Unit(benchmark::kMillisecond);

// Packing speed of the archive's LZ writer: the game-like sample, and incompressible bytes (PNG, OGG).
void BM_LzEncode(benchmark::State& state) {
    // Built on the first call whichever argument is run, and before the loop, so it costs no
    // measured time.
    static const std::vector<uint8_t> noise = [] {
        std::vector<uint8_t> d(4u << 20);
        std::mt19937 rng(2);
        for (uint8_t& b : d) b = uint8_t(rng());
        return d;
    }();
    // Argument 0 picks the sample and 1 the noise. Both are const vectors that outlive the call,
    // so the reference binds without copying 4 MiB.
    const std::vector<uint8_t>& in = state.range(0) == 0 ? Sample() : noise;
    size_t packed = 0;
    // Each pass allocates and returns a new vector, so that cost is part of the measured time.
    // Only its size is kept, for the ratio below.
    for (auto _ : state) packed = kitdata::EncodeArchiveLz(in.data(), in.size()).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(packed) / double(in.size());
}
BENCHMARK(BM_LzEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode(benchmark::State& state) {
    const std::vector<uint8_t>& in = Sample();
    // The coder works on the raw sample here, with no LZ stage before it, which shows what it
    // costs and saves alone.
    const std::vector<uint8_t> hf = kitdata::EncodeArchiveHuffman(in.data(), in.size());
    std::vector<uint8_t> out(in.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(kitdata::DecodeArchiveHuffman(hf.data(), hf.size(), out.data(), out.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(hf.size()) / double(in.size());
}
BENCHMARK(BM_HuffmanDecode)->Unit(benchmark::kMillisecond);

// Packs the sample with LZ and the result with Huffman, then times undoing both, one full pass
// after the other through a middle buffer.
void BM_LzThenHuffmanDecode(benchmark::State& state) {
    const std::vector<uint8_t>& in = Sample();
    const std::vector<uint8_t> lz = kitdata::EncodeArchiveLz(in.data(), in.size());
    const std::vector<uint8_t> hf = kitdata::EncodeArchiveHuffman(lz.data(), lz.size());
    // mid holds the LZ stream, so it takes that stream's length, while out takes the length of the
    // original data.
    std::vector<uint8_t> mid(lz.size()), out(in.size());
    for (auto _ : state) {
        // Huffman was applied last, so it has to be undone first; the LZ decoder can't read its
        // input until mid is filled.
        kitdata::DecodeArchiveHuffman(hf.data(), hf.size(), mid.data(), mid.size());
        benchmark::DoNotOptimize(kitdata::DecodeArchiveLz(mid.data(), mid.size(), out.data(), out.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(hf.size()) / double(in.size());
}
BENCHMARK(BM_LzThenHuffmanDecode)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
    const std::vector<uint8_t>& in = Sample();
    // packedSize has two roles: it goes into compress2 as the room available, here zlib's worst
    // case, and comes back as the length written. The resize below trims the buffer to that
    // length.
    uLongf packedSize = compressBound(uLong(in.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, in.data(), uLong(in.size()), int(state.range(0)));
    packed.resize(packedSize);
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        // uncompress reads this as the room in out and overwrites it with the length produced, so
        // it is set again for each pass.
        uLongf outSize = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &outSize, packed.data(), uLong(packed.size())));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(packed.size()) / double(in.size());
}
// The arguments are zlib compression levels, from fastest (1) to smallest (9). They change the
// packed input; the timed work is inflate in each case.
BENCHMARK(BM_ZlibInflate)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

// Every file of a 300-file archive opened and read from a memory image, as a boot reads its assets.
void BM_ReadWholeArchive(benchmark::State& state) {
    // The tree has a root, ten directories and thirty files in each. The paths are gathered along
    // the way so the timed loop can open the files by name.
    kitdata::ArchiveNode root;
    root.directory = true;
    const std::vector<uint8_t>& in = Sample();
    std::vector<std::string> paths;
    for (int d = 0; d < 10; ++d) {
        kitdata::ArchiveNode dir;
        dir.directory = true;
        dir.name = "dir" + std::to_string(d);
        for (int f = 0; f < 30; ++f) {
            kitdata::ArchiveNode file;
            file.name = "file" + std::to_string(f) + ".png";
            // Each file takes its own 12000-byte slice of the sample. The last one, d = 9 and f =
            // 29, starts at 299 * 12000 = 3588000, and the modulus keeps any start at least 20000
            // bytes before the end, so a slice can't run over.
            const size_t at = size_t(d * 30 + f) * 12000 % (in.size() - 20000);
            file.data.assign(in.begin() + long(at), in.begin() + long(at) + 12000);
            // The path must be built before the file is moved into its directory, since the move
            // may leave its name empty.
            paths.push_back(dir.name + "\\" + file.name);
            dir.children.push_back(std::move(file));
        }
        root.children.push_back(std::move(dir));
    }
    kitdata::ArchiveWriteOptions opt;
    // The argument is cast straight to the enum, so the range 0 to 3 registered below depends on
    // the numeric values of the modes.
    opt.mode = kitdata::ArchiveFileMode(state.range(0));
    std::vector<uint8_t> bytes;
    kitdata::BuildArchive(root, opt, bytes);
    std::vector<uint8_t> buf(12000);
    for (auto _ : state) {
        // A new archive is opened in each pass, so the time includes opening the image as well as
        // reading its 300 files.
        kitdata::Archive a;
        kitdata::OpenArchiveImage(a, bytes.data(), bytes.size(), true, false);
        for (const std::string& p : paths) {
            kitdata::ArchiveStream s;
            kitdata::OpenArchiveStream(s, a, p);
            benchmark::DoNotOptimize(kitdata::ReadArchiveStream(s, buf.data(), buf.size()));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(paths.size() * 12000));
}
BENCHMARK(BM_ReadWholeArchive)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The whole asset manifest loaded at boot from the stand-in data: from the GAMEDATA folder (0) and from
// GAMEDATA.dat packed from it (1: LZ, 2: LZ and Huffman), tables read afresh in every iteration; and from the
// folder beside a damaged GAMEDATA.dat (3), read whole and refused by a boot's first load, skipped after.
const std::string& BootFolder() {
    // The generator program runs once per process and later calls reuse its folder. A failure
    // aborts, because there would be no data to load. The quotes keep a path with spaces in one
    // piece for the shell.
    static const std::string folder = [] {
        const std::string f = std::string(VELMORA_BINARY_DIR) + "/bench-archive-game";
        const std::string cmd =
            std::string(VELMORA_BINARY_DIR) + "/tools/standin/velmora-standin '" + f + "' > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::abort();
        return f;
    }();
    return folder;
}

// Packs the folder's GAMEDATA tree in memory and writes the archive beside it, replacing an
// earlier one. BootFolder makes the folder first if this is its first use.
void PackGameData(kitdata::ArchiveFileMode mode, bool damaged = false) {
    kitdata::ArchiveNode root;
    if (!kitdata::ReadFolderTree(BootFolder() + "/GAMEDATA", root)) std::abort();
    kitdata::ArchiveWriteOptions opt;
    opt.mode = mode;
    std::vector<uint8_t> bytes;
    if (!kitdata::BuildArchive(root, opt, bytes)) std::abort();
    // A damaged header: the table block said to start where the data does, so the whole archive is read as a
    // (broken) table block.
    if (damaged) kitdata::StoreU64(bytes.data() + 16, 64);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the caller starts loading.
    std::ofstream(BootFolder() + "/GAMEDATA.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void BM_BootManifest(benchmark::State& state) {
    const std::string& folder = BootFolder();
    const int source = int(state.range(0));
    // An archive left by an interrupted run would otherwise be there for source 0, which is meant
    // to load from the folder. The result is ignored, as the file is usually absent.
    std::remove((folder + "/GAMEDATA.dat").c_str());
    if (source == 1) PackGameData(kitdata::ArchiveFileMode::Lz);
    if (source == 2) PackGameData(kitdata::ArchiveFileMode::LzHuffman);
    if (source == 3) PackGameData(kitdata::ArchiveFileMode::Lz, true);
    kitdata::InstallPackedDataAccess();
    EnableArchiveAccess(1);
    ChooseArchiveExtension("dat");
    for (auto _ : state) {
        // The reset is kept out of the timing: the archive layer is ended, the headless backend
        // set up and the globals cleared, so each load starts from the same state.
        state.PauseTiming();
        kitdata::EndArchiveLayer();
        HeadlessBackend& hb = UseHeadlessBackend();
        hb.setRecording(false);
        SetGameFolder(folder);
        resetProgramGlobals();
        state.ResumeTiming();
        gameManager.loadAssets();
    }
    // Read once after the loop, so it tells of the last load; a count above zero means the time
    // covers an incomplete manifest.
    state.counters["missing_keys"] = double(missingManifestKeys().size());
    // The layer is ended before its archive is deleted. The generated folder stays.
    kitdata::EndArchiveLayer();
    std::remove((folder + "/GAMEDATA.dat").c_str());
}
BENCHMARK(BM_BootManifest)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
