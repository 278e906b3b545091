// How far the browser's picture may be from the native one: the mean
// absolute difference in levels (0-255) over the whole picture, and over any
// 8x8 box.
export const limits = { mean: 2, box: 40 };
