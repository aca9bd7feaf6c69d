/*
 * Fixed texts printed by run_cli. The version line carries its own newline; the Korean help text
 * does not, and print_help adds one. The help describes each command in the dispatch table and the
 * common --json and --data-dir options, so a new command or option needs its own line added here.
 */
#pragma once
#include <string_view>

inline constexpr std::string_view VERSION_LINE = "vimlo-agent 0.6.1\n";

/* Option spellings here must match those that parse_arguments and the handlers look up, such as
   --before-id and --no-path. */
inline constexpr std::string_view HELP_TEXT =
    "vimlo-agent — 내 PC에 쌓인 빔로톡 대화를 다른 에이전트가 읽게 하는 명령줄 도구 (읽기 전용)\n"
    "\n"
    "사용법: vimlo-agent [--json] [--data-dir <폴더>] <명령> [옵션]\n"
    "\n"
    "명령:\n"
    "  rooms                                대화방 목록\n"
    "  messages <방> [--limit N] [--since T] [--before-id ID]\n"
    "                                       대화 읽기 (방: slug·제목·제목 일부, T: 메시지 id 또는 'YYYY-MM-DD HH:MM')\n"
    "  search <검색어> [--room 방] [--limit N]\n"
    "                                       전체 검색\n"
    "  new [--consumer 이름] [--since 커서] [--limit N] [--peek]\n"
    "                                       마지막 확인 이후 새 메시지(적재분 + 알림 미리보기). 커서는 이름별로 cursors.json에 저장\n"
    "  cursors                              저장된 커서 목록\n"
    "  schedule [--room 방] [--limit N]     일정·마감·할 일 후보\n"
    "  status                               버전·데이터 위치·개수·알림 피드 상태\n"
    "  mcp                                  MCP 서버(stdio)로 실행 — Claude/Cursor/Codex 설정에 등록해 씁니다\n"
    "  install [--no-path]                  이 exe를 %LOCALAPPDATA%\\VimloAgent\\bin에 복사하고 사용자 PATH에 추가\n"
    "  probe-popups [--seconds N] [--show-text] [--self-test]\n"
    "                                       빔로톡 새 창(알림 팝업) 감지 테스트 — 창을 건드리지 않고 관찰만\n"
    "\n"
    "공통: --json 기계용 JSON 출력, --data-dir 데이터 폴더(기본 %LOCALAPPDATA%\\VimloAgent, 환경변수 VIMLO_AGENT_DATA_DIR)";
