/*
 * Writes a command's result either as ASCII JSON on standard output or through its text renderer,
 * and reports front-end errors in the same two forms.
 */
#include "cli/output.h"

#include "platform/platform.h"

int emit_result(OutputMode mode, const Json& result, const TextRenderer& render) {
    // Only a boolean "ok" counts; a result without one is treated as success, with exit code 0.
    const bool verdict = result.is_object() && result.contains("ok") && result["ok"].is_boolean();
    const bool failed = verdict && !result["ok"].get<bool>();
    if (mode == OutputMode::json) {
        // In JSON mode a failed result is also printed to standard output, with exit code 1.
        platform::write_stdout(json_text(result, true) + "\n");
        return failed ? 1 : 0;
    }
    if (!failed) {
        platform::write_stdout(render(result));
        return 0;
    }
    const auto h = result.find("hint");
    const std::string hint = (h != result.end() && h->is_string()) ? " — " + h->get<std::string>() : "";
    // A text-mode failure goes to standard error as the error member plus an optional " — hint".
    platform::write_stderr("오류: " + string_member(result, "error") + hint + "\n");
    return 1;
}

void report_cli_error(OutputMode mode, const std::string& message) {
    if (mode == OutputMode::json) {
        Json err = Json::object();
        err["ok"] = false;
        err["error"] = message;
        // Unlike emit_result, this uses json_text with false, not the ASCII form.
        platform::write_stdout(json_text(err, false) + "\n");
    } else {
        platform::write_stderr("오류: " + message + "\n");
    }
}
