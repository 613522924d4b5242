#pragma once

#include "toolkit/containercontrol.h"

class ContainerView;

// The operator's console. (Being built up: for now it carries the live
// mirror only.)
class ContainerProducer : public ContainerControl
{
    Q_OBJECT
public:
    explicit ContainerProducer(QWidget *parent = nullptr);

    ContainerView *ContainerView1() const;
};
