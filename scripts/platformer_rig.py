"""The jump-and-run hero's rig, shared by its clip file and its scene.

The hero object carries the controller, the character mover and the animation player; its origin
is the middle of the mover's capsule. Below it, "Model" stands at the feet and holds the joints.
Each joint's origin is its pivot (hip, shoulder, neck); its shape hangs from there. The hero faces
its local +z, so limbs swing about local x: a forward swing of a leg is a negative x angle.
"""

CAPSULE_RADIUS = 0.4
CAPSULE_HEIGHT = 2.0  # end to end

# path below the hero: rest position (local, of the joint)
JOINTS = {
    "Model": [0, -CAPSULE_HEIGHT / 2, 0],
    "Model/Hips": [0, 1.0, 0],
    "Model/Hips/Torso": [0, 0.05, 0],
    "Model/Hips/Torso/Head": [0, 0.85, 0],
    "Model/Hips/Torso/ArmL": [-0.4, 0.68, 0],
    "Model/Hips/Torso/ArmR": [0.4, 0.68, 0],
    "Model/Hips/LegL": [-0.16, 0, 0],
    "Model/Hips/LegR": [0.16, 0, 0],
}

HIPS = "Model/Hips"
TORSO = "Model/Hips/Torso"
HEAD = "Model/Hips/Torso/Head"
ARM_L = "Model/Hips/Torso/ArmL"
ARM_R = "Model/Hips/Torso/ArmR"
LEG_L = "Model/Hips/LegL"
LEG_R = "Model/Hips/LegR"

ARM_LENGTH = 0.75
LEG_LENGTH = 0.95

# The moving platform: its centre shuttles along x at height LIFT_Y, LIFT_RUN seconds each way,
# resting LIFT_PAUSE seconds at each end.
LIFT_FROM = 27.0
LIFT_TO = 37.0
LIFT_Y = 0.55
LIFT_SIZE = [4, 0.5, 4]
LIFT_RUN = 4.0
LIFT_PAUSE = 1.0
