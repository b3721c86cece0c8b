// A record layout both use: below both, not part of the circle.
#pragma once
