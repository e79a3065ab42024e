/*
 * Keeps one descriptor per stage type in a registry copied from the stage layer's table, and
 * answers questions about the type in play. Registration fills the package part of a row; lookups
 * then read traits, roles and behaviours from it, picked by stageManager.stageType unless the
 * caller passes a type. So stageType must be set before a record's behaviour is looked up. A type
 * out of range reads as an empty descriptor or null, and registering for it does nothing.
 */
#include "core/stagetype.h"

#include <array>

#include "core/stage.h"
#include "frame/program.h"

namespace {

using Registry = std::array<StageTypeDesc, kStageTypeCount + 1>;

Registry fromTable() {
    Registry r{};
    const std::span<const StageTypeDesc> table = stageTypeTable();
    for (std::size_t t = 0; t < r.size() && t < table.size(); ++t) r[t] = table[t];
    return r;
}

// Made from the stage layer's table on first use (after the program's start-up, whatever the link order).
Registry& registry() {
    static Registry r = fromTable();
    return r;
}

const StageTypeDesc kNoStageType{};

// Row 0 of the registry stands for "no stage type"; any other row the table has is one.
bool inRange(int stageType) {
    // With 22 types the array has 23 rows, so 1 to 22 pass while 0, 23 and negatives fail.
    return stageType > 0 && static_cast<std::size_t>(stageType) < registry().size();
}

template <class Record>
void (*resolve(std::span<const KindRow<Record>> table, void (*role)(Record&),
               std::string_view kind))(Record&) {
    // A non-empty table has the last word: an unlisted kind yields null, not the role function.
    if (table.empty()) return role;
    return findKind(table, kind);
}

}  // namespace

const StageTypeDesc& stageTypeDesc(int stageType) {
    return inRange(stageType) ? registry()[static_cast<std::size_t>(stageType)] : kNoStageType;
}

ChallengeSetRule challengeSetsOfType(int stageType) {
    const StageTraits& t = stageTypeDesc(stageType).traits;
    return {t.challengeSets, t.teamAQuota, t.teamBQuota};
}

const StageTypeDesc& currentStageType() {
    return stageTypeDesc(stageManager.stageType);
}

void registerStagePackage(int stageType, const StagePackage& package) {
    if (!inRange(stageType)) return;
    // Replaces the whole package, so roles set earlier through setStageRoles are lost.
    registry()[static_cast<std::size_t>(stageType)].package = package;
}

void resetStagePackageStates() {
    for (const StageTypeDesc& d : registry())
        if (d.package.state.reset) d.package.state.reset();
}

std::uint64_t currentPackageStateHash() {
    const PackageState& s = currentStageType().package.state;
    return s.hash ? s.hash() : 0;
}

void (*bulletBehaviour(std::string_view kind))(Bullet&) {
    const StagePackage& p = currentStageType().package;
    return resolve(p.bullets, p.roles.bulletUpdate, kind);
}

void (*laserBehaviour(std::string_view kind))(Laser&) {
    const StagePackage& p = currentStageType().package;
    return resolve(p.lasers, p.roles.laserUpdate, kind);
}

void (*enemyBehaviour(std::string_view kind))(Zako&) {
    const StagePackage& p = currentStageType().package;
    return resolve(p.enemies, p.roles.enemyUpdate, kind);
}

const StageRoles* stageRoles(int stageType) {
    if (!inRange(stageType)) return nullptr;
    return &registry()[static_cast<std::size_t>(stageType)].package.roles;
}

const StageRoles* currentStageRoles() {
    return stageRoles(stageManager.stageType);
}

void setStageRoles(int stageType, const StageRoles& roles) {
    if (!inRange(stageType)) return;
    registry()[static_cast<std::size_t>(stageType)].package.roles = roles;
}

void clearStageRoles() {
    // Assigns in place, so references and pointers handed out earlier stay valid but show the
    // table's contents again.
    registry() = fromTable();
}
