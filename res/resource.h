// Resource identifiers shared by the resource script and the program.
#pragma once
#define IDI_GLIMM 1
#define IDB_BUTTON_ICONS 100
