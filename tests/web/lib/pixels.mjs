// Compares two PNG images inside a page (the browser decodes them): the mean
// absolute difference over every pixel's red, green and blue in levels of
// 0-255, and the largest such mean over any 8x8 box that meets none of
// `textBoxes` (padded by `textPad` pixels; the largest over the boxes that
// do is `textWorst`). The second image is
// scaled to the first one's size when the sizes differ (noted in the result).
// Also gives a picture of the difference (each level times four, in red).
export async function comparePictures(page, nativeUrl, webUrl, { box = 8, textBoxes = [], textPad = 3 } = {}) {
  return await page.evaluate(
    async ([a, b, box, textBoxes, textPad]) => {
      const decode = async (url) =>
        await createImageBitmap(await (await fetch(url)).blob(), {
          colorSpaceConversion: 'none',
          premultiplyAlpha: 'none',
        });
      const [na, wb] = [await decode(a), await decode(b)];
      const width = na.width, height = na.height;
      const pixels = (bitmap) => {
        const canvas = new OffscreenCanvas(width, height);
        const g = canvas.getContext('2d', { willReadFrequently: true });
        g.fillStyle = '#fff';
        g.fillRect(0, 0, width, height);
        g.drawImage(bitmap, 0, 0, width, height);
        return g.getImageData(0, 0, width, height).data;
      };
      const p = pixels(na), q = pixels(wb);
      const boxesX = Math.ceil(width / box), boxesY = Math.ceil(height / box);
      const boxSum = new Float64Array(boxesX * boxesY), boxCount = new Uint32Array(boxesX * boxesY);
      const diff = new ImageData(width, height);
      let total = 0;
      for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
          const i = (y * width + x) * 4;
          const d = Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]);
          total += d;
          const k = Math.floor(y / box) * boxesX + Math.floor(x / box);
          boxSum[k] += d;
          boxCount[k] += 3;
          diff.data[i] = Math.min(255, (d / 3) * 4);
          diff.data[i + 3] = 255;
        }
      }
      const onText = (k) => {
        const x0 = (k % boxesX) * box, y0 = Math.floor(k / boxesX) * box;
        return textBoxes.some(
          (t) =>
            x0 < t.x + t.width + textPad && x0 + box > t.x - textPad && y0 < t.y + t.height + textPad && y0 + box > t.y - textPad,
        );
      };
      let worst = 0, worstAt = null, textWorst = 0;
      for (let k = 0; k < boxSum.length; k++) {
        const m = boxSum[k] / boxCount[k];
        if (onText(k)) {
          textWorst = Math.max(textWorst, m);
        } else if (m > worst) {
          worst = m;
          worstAt = { x: (k % boxesX) * box, y: Math.floor(k / boxesX) * box };
        }
      }
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').putImageData(diff, 0, 0);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      const diffUrl = await new Promise((done) => {
        const reader = new FileReader();
        reader.onload = () => done(reader.result);
        reader.readAsDataURL(blob);
      });
      return {
        mean: total / (width * height * 3),
        worstBox: worst,
        worstAt,
        textWorst,
        size: `${width}x${height}`,
        webSize: `${wb.width}x${wb.height}`,
        diffUrl,
      };
    },
    [nativeUrl, webUrl, box, textBoxes, textPad],
  );
}

export function dataUrlOf(buffer) {
  return `data:image/png;base64,${buffer.toString('base64')}`;
}

export function bufferOf(dataUrl) {
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}
