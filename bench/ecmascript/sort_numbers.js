// bench/ecmascript/sort_numbers.js
// Sorts 20,000 pseudo-random numbers with a comparison function, a few times over.
var seed = 12345;
function next() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed;
}
var checksum = 0;
for (var round = 0; round < 3; round++) {
    var numbers = [];
    for (var i = 0; i < 20000; i++)
        numbers[i] = next() % 1000000;
    numbers.sort(function (a, b) { return a - b; });
    for (var k = 1; k < numbers.length; k++)
        if (numbers[k - 1] > numbers[k])
            checksum = -1;
    if (checksum >= 0)
        checksum += numbers[0] + numbers[10000] + numbers[19999];
}
print(checksum);
