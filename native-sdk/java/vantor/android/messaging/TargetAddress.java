package vantor.android.messaging;

public interface TargetAddress extends Address {}
