// A save by another member of a shared file's group: the replacing file
// keeps the group (and what it can of the owner and the set-id bits). The
// saver is a real unprivileged process in a real group, so the kernel's own
// rules on chown and chmod apply; without the right to switch users (not
// root) the test is skipped.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/files/files.h"

namespace {

constexpr uid_t saver_uid = 65534;  // nobody
constexpr gid_t saver_gid = 65534;  // nobody's own group

// A group the saver is given as a supplementary group: staff where the
// system has it, else any other group of the system.
gid_t shared_group() {
    if (const group* g = getgrnam("staff")) return g->gr_gid;
    setgrent();
    gid_t found = 0;
    while (const group* g = getgrent())
        if (g->gr_gid != 0 && g->gr_gid != saver_gid) {
            found = g->gr_gid;
            break;
        }
    endgrent();
    return found;
}

// Replaces `path` with one record in a child process running as the saver
// (nobody, with `group` as its one supplementary group), as setpriv
// --reuid --regid --groups would start it. Returns the replace's result.
int save_as_group_member(const std::string& path, gid_t group) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(1, &group) != 0 || setresgid(saver_gid, saver_gid, saver_gid) != 0 ||
            setresuid(saver_uid, saver_uid, saver_uid) != 0)
            _exit(200);
        console::RecordFile f;
        int err = console::begin_replace(f, path, 4);
        const uint8_t record[4] = {'n', 'e', 'w', '!'};
        if (err == 0) err = console::write_record(f, record);
        if (err == 0) err = console::commit_replace(f);
        _exit(err);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(FileOwnership, ASaveByAGroupMemberKeepsTheGroupAndTheSetIdBitsThatStillHold) {
    if (geteuid() != 0) GTEST_SKIP() << "switching users needs root";
    const gid_t staff = shared_group();
    if (staff == 0) GTEST_SKIP() << "no group to share";

    char pattern[] = "/tmp/files_owner_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);

    struct Case {
        const char* what;
        uid_t owner;
        mode_t mode;
        uid_t owner_after;
        mode_t mode_after;
    };
    const std::vector<Case> cases = {
        // The owner cannot be given away: the group stays, the mode too.
        {"root's shared file", 0, 0660, saver_uid, 0660},
        {"a set-group-id file of root's", 0, 02770, saver_uid, 02770},
        // A set-user-id bit would now run as the saver: dropped.
        {"a set-user-id file of root's", 0, 04770, saver_uid, 0770},
        // The saver's own file in the shared group: the change of group
        // would clear set-user-id if the mode came first.
        {"the saver's set-user-id file", saver_uid, 04770, saver_uid, 04770},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir + "/SHARED.KDT";
        std::filesystem::remove(file);
        { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fputs("old!", f); std::fclose(f); }
        ASSERT_EQ(chown(file.c_str(), c.owner, staff), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);

        ASSERT_EQ(save_as_group_member(file, staff), 0);

        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 4);
        EXPECT_EQ(st.st_uid, c.owner_after);
        EXPECT_EQ(st.st_gid, staff) << "the group is kept";
        EXPECT_EQ(st.st_mode & 07777, c.mode_after);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
