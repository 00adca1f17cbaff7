// Built and run at configure time by CheckBulletPrecision.cmake.
#include <btBulletCollisionCommon.h>

#include <cstdio>

static_assert(sizeof(btScalar) == sizeof(float), "Bullet headers are configured for double precision");

int main()
{
    // getBoundingSphere lives in the library and takes a btScalar&: against a double-precision library the
    // symbol does not resolve, and a library whose layout differs returns a wrong radius. The sphere encloses
    // the box around the sphere, so its radius is 0.5 * sqrt(3).
    btSphereShape sphere(btScalar(0.5));
    btVector3 center(1, 1, 1);
    btScalar radius = 0;
    sphere.getBoundingSphere(center, radius);
    if (radius < 0.86F || radius > 0.87F || center.length() > 0.01F) {
        std::printf("bounding sphere radius %f\n", static_cast<double>(radius));
        return 1;
    }
    return 0;
}
