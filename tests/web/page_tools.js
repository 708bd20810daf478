// What the browser test and the page bench both need to play the page like a player.
"use strict";

const DESIGN = { width: 640, height: 1136 };

// Flood fill over the dump's grid (rows bottom up, -1 empty): a cell of the largest group.
function largestGroup(grid) {
  let best = null, bestSize = 1;
  for (let r = 0; r < grid.length; ++r)
    for (let c = 0; c < grid[r].length; ++c) {
      const colour = grid[r][c];
      if (colour < 0) continue;
      const seen = new Set(), stack = [[r, c]];
      let size = 0;
      while (stack.length) {
        const [y, x] = stack.pop();
        const key = y * 100 + x;
        if (y < 0 || y >= grid.length || x < 0 || x >= grid[y].length || seen.has(key) || grid[y][x] !== colour) continue;
        seen.add(key);
        ++size;
        stack.push([y + 1, x], [y - 1, x], [y, x - 1], [y, x + 1]);
      }
      if (size > bestSize) { bestSize = size; best = [r, c]; }
    }
  return best;
}

// The same show-all mapping as the game's view: the design area whole, centred, bars around it.
function designToClient(view, x, y) {
  const s = Math.min(view.width / DESIGN.width, view.height / DESIGN.height);
  const left = (view.width - DESIGN.width * s) / 2, top = (view.height - DESIGN.height * s) / 2;
  return { x: left + x * s, y: top + (DESIGN.height - y) * s };
}

module.exports = { DESIGN, largestGroup, designToClient };
