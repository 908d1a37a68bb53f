// The key of the car body files' encoding. The data builder encodes bodies 0..39 with it
// (E3DEncodeBeta) and the game hands the same ten ints to E3DDecodeBeta as its model decode key.
#pragma once

constexpr int BODY_FILE_KEY[10] = {1931, 77, 40417, 9, 2718, 31415, 606, 8128, 496, 28};
// Bodies below this number are stored encoded; the rest are plain GLB.
constexpr int FIRST_PLAIN_BODY = 40;
