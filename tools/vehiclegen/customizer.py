"""The customiser's part of every generated DJ vehicle template.

vehiclegen calls customizer_objects(vehicle) once per vehicle and appends the objects it
returns as children of the vehicle's root object. `vehicle` is the vehicle's description
with its measured layout (see vehiclegen.py: id, name, length, width, height, roof_y,
rear_z, front_z, wheel_radius, wheels, paths of the body and wheel objects).
"""


def customizer_objects(vehicle):
    """Object dicts (scene-file form) to add under the vehicle root; none yet."""
    return []
