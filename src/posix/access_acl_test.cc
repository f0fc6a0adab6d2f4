// ACLs written byte by byte in the kernel's layout of the attribute.
#include "posix/access_acl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace chipplan {
namespace {

enum Tag : std::uint16_t { USER_OBJ = 0x01, USER = 0x02, GROUP_OBJ = 0x04, GROUP = 0x08, MASK = 0x10, OTHER = 0x20 };
constexpr std::uint16_t R = 4;
constexpr std::uint16_t W = 2;
constexpr std::uint32_t NO_ID = 0xFFFFFFFF;

struct Entry {
  Tag tag;
  std::uint16_t permissions;
  std::uint32_t id;
};

// Lowest byte first, the reverse of how the decoder rebuilds it: value 2 in four bytes becomes 02
// 00 00 00.
void appendLittleEndian(std::vector<std::byte>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::byte>(value >> (8 * i) & 0xFF));
}

// Entries are written in the order given, and the version is a parameter so that a case can give
// one the decoder rejects.
std::vector<std::byte> attribute(const std::vector<Entry>& entries, std::uint32_t version = 2) {
  std::vector<std::byte> bytes;
  appendLittleEndian(bytes, version, 4);
  for (const Entry& e : entries) {
    appendLittleEndian(bytes, e.tag, 2);
    appendLittleEndian(bytes, e.permissions, 2);
    appendLittleEndian(bytes, e.id, 4);
  }
  return bytes;
}

constexpr uid_t ME = 1000;
constexpr uid_t TRUSTED[] = {ME, 0};
constexpr gid_t OWN_GROUP = 100;
constexpr std::uint32_t NOBODY = 65534;

// The base entries every ACL has, around the ones a case adds.
std::vector<std::byte> withBase(std::initializer_list<Entry> named, std::uint16_t mask = R | W) {
  // The added entries stand before the mask, so the decoder meets them before it knows what bounds
  // them. The owning group may only read here, so it never adds itself to the groups a case
  // expects.
  std::vector<Entry> all = {{USER_OBJ, R | W, NO_ID}, {GROUP_OBJ, R, NO_ID}};
  all.insert(all.end(), named);
  all.push_back({MASK, mask, NO_ID});
  all.push_back({OTHER, R, NO_ID});
  return attribute(all);
}

std::vector<std::byte> cutShort(std::vector<std::byte> bytes) {
  // With no named entries the base makes 36 bytes; 33 remain, and 29 past the header is no
  // multiple of 8. The header stays whole, so only the length can fail the check.
  bytes.resize(bytes.size() - 3);
  return bytes;
}

TEST(AccessAcl, NamesAnotherUserAndTheGroupsWhoseEntriesGrantWriteAfterTheMask) {
  struct Case {
    const char* name;
    std::vector<std::byte> acl;
    bool anotherUser;
    std::vector<gid_t> groups;
  };
  // Some rows differ in one value only, such as mask 6 or 4 over the same user entry, so a failure
  // points at the rule that broke.
  const Case cases[] = {
      {"owner, group and others only",
       attribute({{USER_OBJ, R | W, NO_ID}, {GROUP_OBJ, R, NO_ID}, {OTHER, R, NO_ID}}),
       false,
       {}},
      {"the owning group may write, without a mask",
       attribute({{USER_OBJ, R | W, NO_ID}, {GROUP_OBJ, R | W, NO_ID}, {OTHER, R, NO_ID}}),
       false,
       {OWN_GROUP}},
      {"another user may write", withBase({{USER, R | W, NOBODY}}), true, {}},
      {"another user may write, but the mask says no", withBase({{USER, R | W, NOBODY}}, R), false, {}},
      {"another user may only read", withBase({{USER, R, NOBODY}}), false, {}},
      {"the user itself, and root", withBase({{USER, R | W, ME}, {USER, W, 0}}), false, {}},
      // The mask lets the group class write, yet the owning group's own
      // entry does not.
      {"a named group of the file's own group", withBase({{GROUP, R | W, OWN_GROUP}}), false, {OWN_GROUP}},
      {"another group may write", withBase({{GROUP, W, OWN_GROUP + 1}}), false, {OWN_GROUP + 1}},
      {"another group, masked", withBase({{GROUP, W, OWN_GROUP + 1}}, 0), false, {}},
      {"an unknown version", attribute({{USER_OBJ, R | W, NO_ID}}, 1), true, {}},
      {"cut inside an entry", cutShort(withBase({})), true, {}},
      {"not even a header", {}, true, {}},
  };
  for (const Case& c : cases) {
    const AclWriters writers = aclWriters(c.acl, TRUSTED, OWN_GROUP);
    EXPECT_EQ(writers.anotherUser, c.anotherUser) << c.name;
    EXPECT_EQ(writers.groups, c.groups) << c.name;
  }
}

TEST(AccessAcl, TheOwningGroupsOwnEntryIsNotTheMask) {
  // The entry grants 4 while the mask grants 6, so a result taken from the mask would fail here.
  EXPECT_EQ(owningGroupPermissions(withBase({{USER, R | W, NOBODY}})), R);
  // Malformed bytes give no answer rather than 0, which would read as a group without rights.
  EXPECT_EQ(owningGroupPermissions(cutShort(withBase({}))), std::nullopt);
}

}  // namespace
}  // namespace chipplan
