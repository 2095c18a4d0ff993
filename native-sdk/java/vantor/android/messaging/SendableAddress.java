package vantor.android.messaging;

/** A target the app can send to: a member or a channel. */
public interface SendableAddress extends TargetAddress {}
