// The window that opens the list.
#pragma once
