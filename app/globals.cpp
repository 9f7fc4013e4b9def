// The program-wide objects the program reaches by name, each living from
// before the entry routine to after it; state that only one file's functions
// keep stays in that file. Those whose order matters are built in the order
// of base/global_order.h. The shell's own two are defined here; the others
// by their subsystems, as listed below.
#include "app/main_window.h"
#include "app/window_list.h"
#include "base/global_order.h"

// The toolkit's shared window list: empty at start.
GLOBAL_OBJECT(GLOBAL_WINDOW_LIST) cWindowList g_WindowList;
// The main window object, before its window exists.
GLOBAL_OBJECT(GLOBAL_MAIN_WINDOW) cMainWindow g_MainWindow;

// Built in that order, each by its subsystem:
// thGame, thPause, thRanking, thStageLoad: base/thread.cpp, idle at start.
// g_Cursor: scenes/menu_cursor.cpp, one zeroed current level, no parent.
// g_Input: input/input.cpp, one cleared record for player 1.
// The surface and image lists of the character bitmap sets, sword types,
// effects, pictures and message windows: scenes/play_surfaces.cpp and
// scenes/message_surfaces.cpp; the menus': scenes/menu_surfaces.cpp.
// g_SurfaceTable and the built-in bitmap table g_ImageTable:
// draw/built_in_tables.cpp.
// g_Font, g_NumberSheet, g_FontSpec and g_NumberSheetImage:
// draw/font_tables.cpp.
// g_SoundList, g_SoundInfoList: sound/sound_effects.cpp; g_Bgm, with the
// program's two tables of track files: sound/bgm.cpp.
// CommonPalette: palette/common_palette.cpp; g_SystemData:
// files/system_data.cpp; Database and its run-time tables:
// database/database.cpp and database/post_load_tables.cpp.
// g_KeyLog, g_KeyLogPrev: files/key_log.cpp; g_Stage, g_StageCopy:
// files/stage_data.cpp; g_WorldMap: files/world_map.cpp; the play records:
// files/play_data.cpp. (The stage's objects and block grid are the play
// state's, which the play scene owns.)
// g_Option: files/options.cpp; g_SaveSlots: files/save_slots.cpp;
// g_Ranking: scenes/ranking.cpp, the default tables.
//
// Built after them, and read by no constructor:
// g_SceneManager: scenes/scene_manager.cpp, with the work times of its
// frames and the colour-cycling state of the menu and play screens.
// g_WindowPos: app/window_pos.cpp; g_BootData: app/boot_data.cpp;
// SYSTEMINI: files/system_ini.cpp; the key configuration g_KeyConfig:
// input/key_config.cpp.
// The program-state flags bTestPlay, bGameStarted, bAppActive, g_hMainWnd,
// bWindowed, nScreenBpp, bPresentByBlit and bCommandLineStage, and the
// close recorded while start-up runs: base/program_state.cpp. The request
// flags bNameDlgDone, bFileRequestDone, bFileRequestResult:
// base/window_requests.cpp.
// The record framework's versions, flags and discard sinks:
// records/record.cpp. The command parameter table g_CmdParamInfo:
// flow/cmd_param_info.cpp.
// The drawing context g_DD, with the 8-bit blend table and the way the
// library shows boxes, and the screen records PrimarySD, BackBuffer,
// VirBackBuffer, WorkSD, SystemWorkSD: draw/draw_context.cpp; TextureList:
// draw/surfaces.cpp; SpriteBatch, FillBatch: draw/scene_batch.cpp;
// g_FontList: draw/font.cpp.
// The stage's music number and loop flag: stage/commands/stage_music.cpp.
