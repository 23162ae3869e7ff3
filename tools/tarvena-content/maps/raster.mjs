// Flat-colour rasters: exact colours, no antialiasing, so the area tasks can
// tell areas apart by colour and flood-fill them.
import zlib from 'node:zlib';

export const W = 640, H = 480;
// The map itself; the white band above holds the question, the one below the
// caption and the continue image.
export const MAP = { x0: 0, y0: 58, x1: 640, y1: 452 };

export const rgb = (r, g, b) => (r << 16) | (g << 8) | b;
export const WHITE = rgb(255, 255, 255);

export class Raster {
  constructor(w = W, h = H, fill = WHITE) {
    this.w = w;
    this.h = h;
    this.px = new Uint32Array(w * h).fill(fill);
  }
  clone() {
    const r = new Raster(this.w, this.h);
    r.px.set(this.px);
    return r;
  }
  inside(x, y) {
    return x >= 0 && y >= 0 && x < this.w && y < this.h;
  }
  get(x, y) {
    return this.px[y * this.w + x];
  }
  set(x, y, c) {
    if (this.inside(x, y)) this.px[y * this.w + x] = c;
  }
  rect(x0, y0, x1, y1, c) {
    for (let y = Math.max(0, y0); y < Math.min(this.h, y1); ++y)
      for (let x = Math.max(0, x0); x < Math.min(this.w, x1); ++x) this.px[y * this.w + x] = c;
  }
  // A disk of pixel centres within radius r of (cx, cy).
  disk(cx, cy, r, c) {
    for (let y = Math.floor(cy - r - 1); y <= Math.ceil(cy + r + 1); ++y)
      for (let x = Math.floor(cx - r - 1); x <= Math.ceil(cx + r + 1); ++x)
        if ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r) this.set(x, y, c);
  }
  ring(cx, cy, r0, r1, c) {
    for (let y = Math.floor(cy - r1 - 1); y <= Math.ceil(cy + r1 + 1); ++y)
      for (let x = Math.floor(cx - r1 - 1); x <= Math.ceil(cx + r1 + 1); ++x) {
        const d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2;
        if (d <= r1 * r1 && d > r0 * r0) this.set(x, y, c);
      }
  }
  // A 1-pixel line (Bresenham); `keep` may skip pixels (dotted lines).
  line(x0, y0, x1, y1, c, keep = null) {
    // projections throw points of the poles far away: such pieces are not drawn
    if (![x0, y0, x1, y1].every((v) => Number.isFinite(v) && Math.abs(v) < 4 * (this.w + this.h))) return;
    x0 = Math.floor(x0); y0 = Math.floor(y0); x1 = Math.floor(x1); y1 = Math.floor(y1);
    const dx = Math.abs(x1 - x0), dy = -Math.abs(y1 - y0);
    const sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    let err = dx + dy;
    for (;;) {
      if (!keep || keep(x0, y0)) this.set(x0, y0, c);
      if (x0 === x1 && y0 === y1) break;
      const e2 = 2 * err;
      if (e2 >= dy) { err += dy; x0 += sx; }
      if (e2 <= dx) { err += dx; y0 += sy; }
    }
  }
  polyline(points, c, keep = null) {
    for (let i = 1; i < points.length; ++i)
      this.line(points[i - 1][0], points[i - 1][1], points[i][0], points[i][1], c, keep);
  }
  // Copies `src` scaled down by an integer factor (nearest pixel) to (ox, oy).
  blit(src, ox, oy, step = 1) {
    for (let y = 0; y < Math.floor(src.h / step); ++y)
      for (let x = 0; x < Math.floor(src.w / step); ++x) this.set(ox + x, oy + y, src.get(x * step, y * step));
  }
}

// Even-odd fill of a set of rings (arrays of [x, y]) over pixel centres;
// calls put(index) for every covered pixel inside [x0, x1) × [y0, y1).
export function scanFill(rings, w, h, put, clip = { x0: 0, y0: 0, x1: w, y1: h }) {
  const edges = [];
  let minY = Infinity, maxY = -Infinity;
  for (const ring of rings) {
    for (let i = 0; i < ring.length; ++i) {
      const a = ring[i], b = ring[(i + 1) % ring.length];
      if (a[1] === b[1]) continue;
      edges.push(a[1] < b[1] ? [a[0], a[1], b[0], b[1]] : [b[0], b[1], a[0], a[1]]);
      minY = Math.min(minY, a[1], b[1]);
      maxY = Math.max(maxY, a[1], b[1]);
    }
  }
  if (!edges.length) return;
  edges.sort((p, q) => p[1] - q[1]);
  const y0 = Math.max(clip.y0, Math.floor(minY)), y1 = Math.min(clip.y1, Math.ceil(maxY) + 1);
  let start = 0;
  const active = [];
  const xs = [];
  for (let y = y0; y < y1; ++y) {
    const yc = y + 0.5;
    while (start < edges.length && edges[start][1] <= yc) active.push(edges[start++]);
    xs.length = 0;
    for (let i = active.length - 1; i >= 0; --i) {
      const e = active[i];
      if (e[3] <= yc) { active.splice(i, 1); continue; }
      if (e[1] <= yc) xs.push(e[0] + ((yc - e[1]) * (e[2] - e[0])) / (e[3] - e[1]));
    }
    xs.sort((p, q) => p - q);
    for (let i = 0; i + 1 < xs.length; i += 2) {
      // pixel x is covered when its centre x + 0.5 lies in [xs[i], xs[i+1])
      const xa = Math.max(clip.x0, Math.ceil(xs[i] - 0.5));
      const xb = Math.min(clip.x1, Math.ceil(xs[i + 1] - 0.5));
      for (let x = xa; x < xb; ++x) put(y * w + x);
    }
  }
}

// The connected pixels of exactly the colour at (x, y); 8-connected, which
// also covers what a 4-connected fill would reach.
export function floodFill(r, x, y, eight = true) {
  const c = r.get(x, y);
  const seen = new Uint8Array(r.w * r.h);
  const out = [];
  const stack = [y * r.w + x];
  seen[stack[0]] = 1;
  while (stack.length) {
    const i = stack.pop();
    out.push(i);
    const px = i % r.w, py = (i - px) / r.w;
    for (let dy = -1; dy <= 1; ++dy)
      for (let dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        if (!eight && dx && dy) continue;
        const nx = px + dx, ny = py + dy;
        if (nx < 0 || ny < 0 || nx >= r.w || ny >= r.h) continue;
        const j = ny * r.w + nx;
        if (seen[j] || r.px[j] !== c) continue;
        seen[j] = 1;
        stack.push(j);
      }
  }
  return out;
}

// The pixel of colour c deepest inside its region (largest Chebyshev distance
// to any other colour), searched within the box.
export function deepestPixel(r, c, box) {
  const x0 = Math.max(0, box.x0 - 1), y0 = Math.max(0, box.y0 - 1);
  const x1 = Math.min(r.w, box.x1 + 1), y1 = Math.min(r.h, box.y1 + 1);
  const bw = x1 - x0, bh = y1 - y0;
  const d = new Int32Array(bw * bh);
  const INF = 1 << 20;
  for (let y = 0; y < bh; ++y)
    for (let x = 0; x < bw; ++x) d[y * bw + x] = r.get(x0 + x, y0 + y) === c ? INF : 0;
  const at = (x, y) => (x < 0 || y < 0 || x >= bw || y >= bh ? 0 : d[y * bw + x]);
  for (let y = 0; y < bh; ++y)
    for (let x = 0; x < bw; ++x)
      if (d[y * bw + x])
        d[y * bw + x] = Math.min(d[y * bw + x], at(x - 1, y) + 1, at(x, y - 1) + 1, at(x - 1, y - 1) + 1, at(x + 1, y - 1) + 1);
  let best = -1, bx = -1, by = -1;
  for (let y = bh - 1; y >= 0; --y)
    for (let x = bw - 1; x >= 0; --x) {
      if (!d[y * bw + x]) continue;
      const v = Math.min(d[y * bw + x], at(x + 1, y) + 1, at(x, y + 1) + 1, at(x + 1, y + 1) + 1, at(x - 1, y + 1) + 1);
      d[y * bw + x] = v;
      if (v >= best) { best = v; bx = x0 + x; by = y0 + y; }
    }
  return best > 0 ? { x: bx, y: by, depth: best } : null;
}

// 24-bit Windows bitmap, rows bottom-up, padded to 4 bytes.
export function encodeBmp(r) {
  const row = (r.w * 3 + 3) & ~3;
  const size = 54 + row * r.h;
  const b = Buffer.alloc(size);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(size, 2);
  b.writeUInt32LE(54, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(r.w, 18);
  b.writeInt32LE(r.h, 22);
  b.writeUInt16LE(1, 26);
  b.writeUInt16LE(24, 28);
  b.writeUInt32LE(row * r.h, 34);
  b.writeInt32LE(2835, 38);
  b.writeInt32LE(2835, 42);
  for (let y = 0; y < r.h; ++y) {
    const o = 54 + (r.h - 1 - y) * row;
    for (let x = 0; x < r.w; ++x) {
      const c = r.px[y * r.w + x];
      b[o + x * 3] = c & 255;
      b[o + x * 3 + 1] = (c >> 8) & 255;
      b[o + x * 3 + 2] = (c >> 16) & 255;
    }
  }
  return b;
}

const crcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
function crc32(buf) {
  let c = 0xffffffff;
  for (const v of buf) c = crcTable[(c ^ v) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
// RGB PNG (for the contact sheets people look at).
export function encodePng(r) {
  const raw = Buffer.alloc((r.w * 3 + 1) * r.h);
  for (let y = 0; y < r.h; ++y) {
    const o = y * (r.w * 3 + 1);
    for (let x = 0; x < r.w; ++x) {
      const c = r.px[y * r.w + x];
      raw[o + 1 + x * 3] = (c >> 16) & 255;
      raw[o + 2 + x * 3] = (c >> 8) & 255;
      raw[o + 3 + x * 3] = c & 255;
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(r.w, 0);
  ihdr.writeUInt32BE(r.h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw, { level: 6 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
