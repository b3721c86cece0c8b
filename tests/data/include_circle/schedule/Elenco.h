// A list window that takes its date from the window that opens it.
#pragma once
