// Stage coordinates (1024x768) to the page's: the stage is letterboxed 4:3
// inside the page's first canvas element.
export async function stageToPage(page, { x, y }) {
  const box = await page.locator('canvas').first().boundingBox();
  const scale = Math.min(box.width / 1024, box.height / 768);
  return {
    x: box.x + (box.width - 1024 * scale) / 2 + x * scale,
    y: box.y + (box.height - 768 * scale) / 2 + y * scale,
  };
}
