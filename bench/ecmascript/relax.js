// bench/ecmascript/relax.js
// Float arithmetic on large arrays: Jacobi relaxation of a heat equation over a 128x128 grid with fixed edges.
var N = 128;
var grid = [];
var next = [];
for (var y = 0; y < N; y++) {
    for (var x = 0; x < N; x++) {
        var value = 0.0;
        if (y == 0)
            value = 100.0;
        else if (x == 0)
            value = 50.0 + y * 0.25;
        else if (x == N - 1)
            value = 25.0;
        grid[y * N + x] = value;
        next[y * N + x] = value;
    }
}
var residual = 0;
for (var step = 0; step < 30; step++) {
    residual = 0;
    for (var row = 1; row < N - 1; row++) {
        var base = row * N;
        for (var col = 1; col < N - 1; col++) {
            var at = base + col;
            var updated = 0.25 * (grid[at - 1] + grid[at + 1] + grid[at - N] + grid[at + N]);
            var change = updated - grid[at];
            residual += change * change;
            next[at] = updated;
        }
    }
    var swap = grid;
    grid = next;
    next = swap;
}
var total = 0;
for (var i = 0; i < N * N; i++)
    total += grid[i] * ((i % 7) + 1);
print(Math.floor(total * 1000));
print(Math.floor(residual * 1000000));
