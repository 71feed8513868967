// Long loops run across many slices of 10000 steps and end with the right result.
var total = 0;
for (var i = 0; i < 20000; i++) total = total + i;
print(total);
function count(n) {
    var c = 0;
    while (c < n) c++;
    return c;
}
print(count(30000), eval("count(5000)"));
