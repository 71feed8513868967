// bench/ecmascript/raytrace.js
// A ray tracer of small objects and float math: vectors made per operation, spheres and a plane, shadows and one reflection.
function Vec(x, y, z) {
    this.x = x;
    this.y = y;
    this.z = z;
}
Vec.prototype.add = function (o) { return new Vec(this.x + o.x, this.y + o.y, this.z + o.z); };
Vec.prototype.sub = function (o) { return new Vec(this.x - o.x, this.y - o.y, this.z - o.z); };
Vec.prototype.scale = function (k) { return new Vec(this.x * k, this.y * k, this.z * k); };
Vec.prototype.dot = function (o) { return this.x * o.x + this.y * o.y + this.z * o.z; };
Vec.prototype.length = function () { return Math.sqrt(this.dot(this)); };
Vec.prototype.unit = function () { return this.scale(1 / this.length()); };

function Ray(origin, direction) {
    this.origin = origin;
    this.direction = direction;
}

function Sphere(centre, radius, colour, shine) {
    this.centre = centre;
    this.radius = radius;
    this.colour = colour;
    this.shine = shine;
}
Sphere.prototype.intersect = function (ray) {
    var oc = ray.origin.sub(this.centre);
    var b = oc.dot(ray.direction);
    var c = oc.dot(oc) - this.radius * this.radius;
    var disc = b * b - c;
    if (disc < 0)
        return -1;
    var root = Math.sqrt(disc);
    var t = -b - root;
    if (t > 0.0001)
        return t;
    t = -b + root;
    return t > 0.0001 ? t : -1;
};
Sphere.prototype.normal = function (point) {
    return point.sub(this.centre).unit();
};

function Plane(normal, offset, colour) {
    this.n = normal;
    this.offset = offset;
    this.colour = colour;
    this.shine = 0.2;
}
Plane.prototype.intersect = function (ray) {
    var denom = this.n.dot(ray.direction);
    if (denom > -0.000001)
        return -1;
    var t = -(this.n.dot(ray.origin) + this.offset) / denom;
    return t > 0.0001 ? t : -1;
};
Plane.prototype.normal = function (point) {
    return this.n;
};

function Hit(thing, distance) {
    this.thing = thing;
    this.distance = distance;
}

function Scene() {
    this.things = [];
    this.things.push(new Plane(new Vec(0, 1, 0), 1, new Vec(0.8, 0.8, 0.7)));
    for (var i = 0; i < 6; i++) {
        var angle = i * 1.0471975512;
        this.things.push(new Sphere(new Vec(Math.cos(angle) * 2.2, 0.1 * i, 6 + Math.sin(angle) * 2.2), 0.7 + 0.05 * i,
                                    new Vec(0.3 + 0.1 * i, 0.9 - 0.1 * i, 0.5), 0.5));
    }
    this.things.push(new Sphere(new Vec(0, 0.6, 6), 1.1, new Vec(0.9, 0.9, 0.9), 0.8));
    this.light = new Vec(-4, 6, 1);
    this.eye = new Vec(0, 1.2, -1);
}
Scene.prototype.closest = function (ray) {
    var best = null;
    for (var i = 0; i < this.things.length; i++) {
        var t = this.things[i].intersect(ray);
        if (t > 0 && (best == null || t < best.distance))
            best = new Hit(this.things[i], t);
    }
    return best;
};
Scene.prototype.shade = function (ray, depth) {
    var hit = this.closest(ray);
    if (hit == null)
        return new Vec(0.1, 0.15, 0.3);
    var point = ray.origin.add(ray.direction.scale(hit.distance));
    var normal = hit.thing.normal(point);
    var toLight = this.light.sub(point);
    var lightDistance = toLight.length();
    toLight = toLight.scale(1 / lightDistance);
    var diffuse = normal.dot(toLight);
    if (diffuse < 0)
        diffuse = 0;
    var shadow = this.closest(new Ray(point, toLight));
    if (shadow != null && shadow.distance < lightDistance)
        diffuse = diffuse * 0.3;
    var colour = hit.thing.colour.scale(0.1 + 0.9 * diffuse);
    if (depth < 2 && hit.thing.shine > 0) {
        var reflected = ray.direction.sub(normal.scale(2 * normal.dot(ray.direction)));
        var bounce = this.shade(new Ray(point, reflected), depth + 1);
        colour = colour.scale(1 - hit.thing.shine * 0.5).add(bounce.scale(hit.thing.shine * 0.5));
    }
    return colour;
};

function clampByte(v) {
    var b = Math.floor(v * 255);
    return b < 0 ? 0 : (b > 255 ? 255 : b);
}

var scene = new Scene();
var width = 96;
var height = 72;
var checksum = 0;
for (var y = 0; y < height; y++) {
    for (var x = 0; x < width; x++) {
        var direction = new Vec((x - width / 2) / height, (height / 2 - y) / height, 1).unit();
        var colour = scene.shade(new Ray(scene.eye, direction), 0);
        var pixel = clampByte(colour.x) * 65536 + clampByte(colour.y) * 256 + clampByte(colour.z);
        checksum = (checksum * 31 + pixel) % 1000000007;
    }
}
print(checksum);
