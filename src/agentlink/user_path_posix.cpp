// Stand-in: the PATH environment variable, read only. Shell start-up files
// belong to the user and are never edited.
#include <algorithm>

#include "agentlink/user_path.h"
#include "platform/platform.h"

Result<UserPath> read_user_path() {
    std::string text = platform::env_var("PATH").value_or("");
    std::replace(text.begin(), text.end(), ':', ';');  // the shared matching splits at ";"
    return UserPath{text, true};
}

bool user_path_writable() { return false; }

Status write_user_path(const std::string&, bool) { return Error{"PATH is not changed on this system"}; }

void broadcast_environment_change() {}
