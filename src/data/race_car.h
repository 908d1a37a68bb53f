// The per-car runtime record of a race and the process-wide array of them.
//
// Refilled by every race set-up (the car assembly fills the identity and drive fields, the set-up
// the race fields); the race loop and the car model update it every frame; the HUD and cameras
// read it. The garage shows the player's car through entry 0. Handles are engine handles (0 means
// "no object": the array is zero-filled at start). Steering and heading angles are degrees, pitch
// and roll radians, speeds course units per second.
#pragma once

constexpr int MAX_RACE_CARS = 15;
constexpr int MAX_LAP_TIMES = 20;       // lap time entries per car: lapCount is at most 20
constexpr int TORQUE_POINTS = 9;
constexpr int GEAR_SLOTS = 7;
constexpr int ENGINE_SOUND_NAME = 32;   // bytes of the engine sound's file stem
constexpr int DRIVER_NAME = 40;

struct RaceCar {
    int model;             // body model
    int wheelModels[4];    // 0 front left, 1 front right, 2 rear right, 3 rear left
    int shadowModel;
    int bodyMaterial;      // material "body" of the body model
    int paintTarget[2];    // render target (scene, texture) the body texture is composed into
    int paintTarget2[2];   // second 512 x 512 render target (scene, texture)
    int paintSprites[2];   // placeholder sprites showing the two render targets
    int bodySprite;        // bodyN.png, base layer of the body texture
    int colourSprite;      // bodycolorN.png or bodyspN.png, colour layer
    int bodyId;            // body number: model folder model/car/N
    int engineId;          // catalog indices of the fitted parts
    int tireId;
    int transmissionId;
    int brakeId;
    int steeringId;
    int tankId;
    int turboId;           // 0 none
    int optionId;          // 0 none, 1 lowering, 2 light flywheel
    int wheelId;           // wheel style 0..2 (folder normalN, N = wheelId + 1)
    int assistKind;        // 1 ABS, 2 TCS, other none
    int squealSound;
    int wetSound;
    int sandSound;
    int snowSound;
    int crashSound;
    float steerGrip;       // steering response of the tires on the current surface
    float slideLimit;      // slide angle beyond which the car spins
    float fuel;            // litres
    float pitch;           // radians
    float pitchHistory[8]; // delay line of measured pitch samples
    float roll;            // radians
    int qBody;             // quaternion of the body orientation
    int qWork;             // scratch quaternion
    int qShadowLook;       // shadow ground alignment
    int qShadow;           // shadow orientation
    int qSpare;
    float steer;           // steering wheel angle, degrees, left negative
    float steerLimit;
    float steerRate;       // steering speed applied this frame
    float steerSpeed;      // degrees per frame
    float throttle;
    float throttleMax;
    float throttleRise;
    float throttleFall;
    float brake;
    float brakeMax;
    float brakeRise;
    float brakeFall;
    float clutch;
    float clutchMax;
    float clutchFall;
    float bodyPitchAnim;   // visual pitch from acceleration, degrees -2..2
    float mass;            // without fuel and tank
    float tireLoad;
    float brakeTorque;
    float wheelRadius;
    float wheelInertia;
    float dragForce;
    float tireForce;
    float rollingResist;
    float tractiveForce;
    float resistForce;
    float driveForce;
    float wheelTorque;
    float wheelOmega;
    float wheelSpin;       // visual rotation of the wheels
    float wheelAlpha;
    float slipRatio;
    float brushFx;
    float brushFy;
    float mu;
    float slipStiffness;
    float cornerStiffness;
    float muPeak;
    float muSlide;
    int boostGauge;        // 0..100
    float powerFactor;
    float rpm;
    float rpmPoints[TORQUE_POINTS];
    float torquePoints[TORQUE_POINTS];
    float engineOmega;
    float driveOmega;
    float wheelRpm;
    float driveRpm;
    float clutchTorque;
    float engineTorque;
    float enginePower;     // PS
    float engineBrake;
    float idleRpm;
    int restartTimer;      // frames waited for the engine to start (0 = not waiting)
    int restartDelay;
    float gearRatio;
    float ratioNeutral;
    float ratioReverse;
    float ratioGear[GEAR_SLOTS];
    float finalRatio;
    float totalRatio;      // gearRatio x finalRatio
    int gear;              // -1 reverse, 0 neutral, 1..topGear
    int topGear;
    float driveEfficiency;
    int engineRunning;
    float revMargin;
    int engineBlown;
    float rideHeight;
    float brakePower;
    int engineSound;
    int engineSoundCount;  // always 1
    float engineSoundRpm;  // engine speed at which the engine sound plays at its recorded pitch
    char engineSoundName[ENGINE_SOUND_NAME];
    int turboSound;
    int superchargerSound;
    float dragCoef;
    int spinRecover;
    float spinTargetHeading;
    float heading;         // direction of travel, degrees
    float bodyHeading;     // direction of the body including the slide
    float slide;
    float slideExcess;
    float slidePrev;
    float throttlePrev;
    float slideMax;
    float slideGrip;
    float pos[3];
    float vspeed;
    float speed;           // course units per second (x 3.6 shown as km/h)
    float vaccel;
    float accel;
    float wheelPos[4][3];
    int wheelOnGround[4];
    int driverKind;        // 0 the human player, 1 computer driver
    int aiPoint;
    int aiTargetDistance;
    int aiType;
    int aiMistake;
    int aiPace;
    int aiMistakeTimer;
    int pitRequest;
    int dustSurface;       // 1 on wet, sand and snow
    int finished;
    int lap;               // -1 before the first crossing
    int lapStarted;
    int aiSideError;
    int aiSlideCaught;     // 1 while the computer driver lets go of a slide that ran past its catch
    int aiStuckFrames;     // frames the computer driver has stood still after the start
    int aiEscapeFrames;    // frames of reversing left to get free of a wall (0: not escaping)
    int aiEscapeDir;       // +1 right, -1 left: the side the line lay on when the escape began
    float aiEscapeHeading; // heading when the escape began
    int contact;
    int wallHit;           // 1 when this frame's wall step had to change the body's path
    float prevPos[3];
    int coursePoint;
    int lapArmed;
    float pointDistance;
    int place;             // 1-based
    int finalPlace;        // -1 until finished
    int carNo;
    float tireWearFront;   // 100 new .. 0
    float tireWearRear;
    float engineCondition;
    float engineConditionStart;
    int smokeParticles[2];
    int groundMaterial;
    int brakeLampPart;
    int brakeLampMaterial;
    int paintKind;         // 0 normal paint, 10 special paint
    int paintColour[3];    // red, green, blue 0..255
    double lapSeconds[MAX_LAP_TIMES];
    double lapMinutes[MAX_LAP_TIMES];
    double raceSeconds;
    double raceMinutes;
    float prevPointDistance;
    int reverseFrames;
    char driverName[DRIVER_NAME];
};

extern RaceCar raceCars[MAX_RACE_CARS];
