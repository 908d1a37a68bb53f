// The front menus: title screen, main menu and settings. Each scene frame returns 0, or 1 when
// an engine call failed part-way through the frame.
#pragma once
